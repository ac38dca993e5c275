/*
 * Checks the main window as its first show leaves it: texts, layout, current cell and rows, and
 * what happens when the catalogue is missing or cannot be read. Most tests let TestProgram bring
 * the window up and then read its state. The catalogue tests build MainForm themselves in a fresh
 * folder and put a recorder in place of the application's dialogs before the form exists. The show
 * works in steps, with header and layout before the catalogue and the current cell and settings
 * after it, so the state left behind tells how far it came.
 */
#include <QFile>

#include "test_program.h"

namespace {

// Compared character by character, including the CR line breaks and the two blanks before the last
// word.
const QString kMissingCatalogue = QStringLiteral(
    "Could not find the DD List\rPlease make sure you have run the installation\rand that file DD.YVT  "
    "exists.");

// Records, for every box, whether the main window was already on the screen.
class WindowWatchingDialogs : public platform::ScriptedDialogs {
public:
    void showMessage(const QString& text) override {
        // Noted before the base class handles the box, and false while watched is still null.
        windowVisible.push_back(watched && watched->isVisible());
        ScriptedDialogs::showMessage(text);
    }
    void showError(const QString& text) override {
        windowVisible.push_back(watched && watched->isVisible());
        ScriptedDialogs::showError(text);
    }
    // Not owned. Set once the form exists and before it is shown.
    const QWidget* watched = nullptr;
    std::vector<bool> windowVisible;
};

}  // namespace

TEST(FirstShow, TitleLabel) {
    TestProgram sheet;
    const QString caption = sheet.form->appLabel->caption();
    // The words take 26 characters; six trailing blanks make up the 32.
    EXPECT_EQ(caption, "Pomtar Didi Vuduvedoze 1.1      ");
    EXPECT_EQ(caption.size(), 32);
    EXPECT_EQ(sheet.form->version(), "1.1");
}

TEST(FirstShow, StartFolderIsTheCurrentDirectory) {
    TestProgram sheet;
    // Canonical on both sides, since the temporary folder may be reached through a link.
    EXPECT_EQ(QDir(sheet.form->startDir()).canonicalPath(), QDir(sheet.dir.path()).canonicalPath());
}

TEST(FirstShow, HeaderRowAndRowLabels) {
    struct Case {
        QChar separator;
        QStringList header;
    };
    const QStringList fixed{"Dive # ", "Height", "Dive", "D.D."};
    // Columns 4 to 20 carry the awards, the award being half the column number: column 5 is 2.5
    // and column 19 is 9.5. Awards under 10 have a leading blank, which makes them four characters
    // like 10.0.
    const Case cases[] = {
        {u'.', fixed + QStringList{" 2.0", " 2.5", " 3.0", " 3.5", " 4.0", " 4.5", " 5.0", " 5.5", " 6.0",
                                   " 6.5", " 7.0", " 7.5", " 8.0", " 8.5", " 9.0", " 9.5", "10.0"}},
        // Column 20's text is fixed and keeps its point.
        {u',', fixed + QStringList{" 2,0", " 2,5", " 3,0", " 3,5", " 4,0", " 4,5", " 5,0", " 5,5", " 6,0",
                                   " 6,5", " 7,0", " 7,5", " 8,0", " 8,5", " 9,0", " 9,5", "10.0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString(c.separator).toStdString());
        // In force before the program starts, because the header texts are written during the
        // show.
        ScopedSeparator separator(c.separator);
        TestProgram sheet;
        QStringList header;
        for (int col = 0; col <= 20; ++col) header << sheet.cell(col, 0);
        EXPECT_EQ(header, c.header);
        for (int r = 1; r <= 6; ++r) EXPECT_EQ(sheet.cell(0, r), QStringLiteral("  # %1").arg(r));
    }
}

TEST(FirstShow, ColumnWidths) {
    TestProgram sheet;
    for (int c = 0; c <= 20; ++c) EXPECT_EQ(sheet.grid()->colWidth(c), colWidthOf(c)) << "column " << c;
}

TEST(FirstShow, Layout) {
    TestProgram sheet;
    MainForm& f = *sheet.form;
    EXPECT_EQ(f.size(), QSize(765, 220));
    EXPECT_EQ(f.panelTop->geometry(), QRect(0, 0, 765, 20));
    EXPECT_EQ(f.panelMain->geometry(), QRect(0, 20, 765, 200));
    for (int i = 1; i <= 6; ++i) {
        SCOPED_TRACE(i);
        // Each row's boxes, named by row.
        EXPECT_EQ(f.diveRows[i].heightBox, f.findChild<QWidget*>(QStringLiteral("Height%1").arg(i)));
        EXPECT_EQ(f.diveRows[i].codeBox, f.findChild<QWidget*>(QStringLiteral("Code%1").arg(i)));
        EXPECT_EQ(f.diveRows[i].heightBox->tag(), i);
        EXPECT_EQ(f.diveRows[i].codeBox->tag(), i);
        // Rows are 22 apart: row 1 is at 23 and row 6 at 23 + 22 × 5 = 133. The boxes are 21 high,
        // which leaves one pixel between rows.
        const int top = 23 + 22 * (i - 1);
        EXPECT_EQ(f.diveRows[i].heightBox->geometry(), QRect(50, top, 50, 21));
        EXPECT_EQ(f.diveRows[i].codeBox->geometry(), QRect(101, top, 40, 21));
    }
    // Made wide enough for its 21 columns and their lines, so its view never scrolls.
    EXPECT_EQ(f.diveGrid->geometry(), QRect(9, 1, 744, 154));
    // The parts stack without gaps: the grid ends at 1 + 154 = 155, and the menu panel at 155 + 19
    // = 174, where the bottom panel starts.
    EXPECT_EQ(f.panelMenu->geometry(), QRect(9, 155, 741, 19));
    EXPECT_EQ(f.panelBottom->geometry(), QRect(0, 174, 763, 20));
    EXPECT_EQ(f.appLabel->geometry(), QRect(20, 0, 745, 20));
    EXPECT_EQ(f.competitorBottomImage->geometry(), QRect(20, 0, 725, 15));
    EXPECT_EQ(f.competitorTopImage->geometry(), QRect(20, 5, 723, 11));
    EXPECT_EQ(f.cornerTopRight->left(), 738);
    EXPECT_EQ(f.cornerBottomRight->left(), 738);
    // The total keeps its box whatever it shows.
    f.totPoints->setCaption(QStringLiteral("179820.00"));
    EXPECT_EQ(f.totPoints->geometry(), QRect(344, 0, 49, 19));
}

TEST(FirstShow, CurrentCellWithNothingPicked) {
    TestProgram sheet;
    // Column 4 is the first award column. Its cell is current without being picked.
    EXPECT_EQ(sheet.current(), Cell(4, 1));
    EXPECT_TRUE(sheet.picks().empty());
    EXPECT_EQ(sheet.total(), "0.00");
    EXPECT_TRUE(sheet.dialogs->shown.empty());
    // Without an active window Qt reports no focus widget, and the next check would mean nothing.
    ASSERT_TRUE(sheet.activeWindowReached);
    EXPECT_EQ(QApplication::focusWidget(), sheet.codeBox(1));
}

TEST(FirstShow, WithoutSettingsFileRowsAreResetAtTheTopLeft) {
    TestProgram sheet;
    for (int r = 1; r <= 6; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(sheet.heightBox(r)->itemIndex(), 0);
        EXPECT_EQ(sheet.heightBox(r)->currentText(), "10m");
        EXPECT_EQ(sheet.codeBox(r)->text(), "");
        EXPECT_EQ(sheet.awards(r), TestProgram::noAwards());
    }
    EXPECT_EQ(sheet.form->pos(), QPoint(0, 0));
    EXPECT_FALSE(sheet.form->buttonMyLists->isEnabled());
    EXPECT_EQ(sheet.form->lists().current(), "0");
    EXPECT_EQ(sheet.total(), "0.00");
}

TEST(FirstShow, MissingCatalogueIsToldOnceBeforeTheWindowComesUp) {
    ScopedStartDir dir;
    // The application takes over the recorder, so a plain pointer is kept for the checks. The
    // former dialogs are put back at the end for the tests that follow.
    auto owned = std::make_unique<WindowWatchingDialogs>();
    WindowWatchingDialogs* dialogs = owned.get();
    auto previous = platform::Application::instance().setDialogs(std::move(owned));
    {
        // The form lives in an inner block so that it is gone before its dialogs are replaced.
        MainForm form;
        dialogs->watched = &form;
        form.showForm();
        EXPECT_EQ(kMissingCatalogue.size(), 103);
        ASSERT_EQ(dialogs->shown.size(), 1u);
        EXPECT_EQ(dialogs->shown[0].kind, platform::ScriptedDialogs::Shown::Message);
        EXPECT_EQ(dialogs->shown[0].text, kMissingCatalogue);
        EXPECT_EQ(dialogs->windowVisible, std::vector<bool>{false});
        EXPECT_EQ(form.sheet().catalogue().count(), 0);
        // The show went on to its last steps.
        EXPECT_EQ(form.diveGrid->col(), 4);
        EXPECT_EQ(form.diveRows[1].heightBox->itemIndex(), 0);

        // Every code stays without a D.D., at every height.
        for (int h = 0; h <= 4; ++h) {
            form.diveRows[1].heightBox->setItemIndex(h);
            // The code alternates with the height because setting the same text again would fire
            // no change and look nothing up.
            form.diveRows[1].codeBox->setText(h % 2 ? QStringLiteral("5253C") : QStringLiteral("105A"));
            EXPECT_EQ(form.diveGrid->cell(3, 1), "") << h;
            EXPECT_EQ(form.diveGrid->cell(4, 1), "") << h;
        }
        // Still the one message from the show: looking codes up in the empty catalogue raises no
        // box.
        EXPECT_EQ(dialogs->shown.size(), 1u);
    }
    platform::Application::instance().setDialogs(std::move(previous));
}

TEST(FirstShow, MissingCatalogueAlsoForAFolderOfThatName) {
    ScopedStartDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("DD.YVT")));
    ScopedDialogs dialogs;
    MainForm form;
    form.showForm();
    EXPECT_EQ(dialogs->messages(), QStringList{kMissingCatalogue});
    EXPECT_TRUE(dialogs->errors().isEmpty());
}

TEST(FirstShow, UnreadableCatalogueStopsTheShowAtThatStep) {
    ScopedStartDir dir;
    // Reading a process's own memory at offset 0 fails: a catalogue that exists
    // but cannot be read, whoever runs the test.
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), dir.file(QStringLiteral("DD.YVT"))));
    auto owned = std::make_unique<WindowWatchingDialogs>();
    WindowWatchingDialogs* dialogs = owned.get();
    auto previous = platform::Application::instance().setDialogs(std::move(owned));
    {
        MainForm form;
        dialogs->watched = &form;
        form.showForm();
        ASSERT_EQ(dialogs->errors().size(), 1);
        EXPECT_EQ(dialogs->windowVisible, std::vector<bool>{false});
        EXPECT_TRUE(form.isVisible());
        // Neither the current cell nor the settings step ran.
        EXPECT_EQ(form.diveGrid->col(), 0);
        EXPECT_EQ(form.diveGrid->row(), 1);
        // Position, code and height are still those the form was built with. A show that runs to
        // its end without a settings file gives (0, 0), an empty box and index 0 instead.
        EXPECT_EQ(form.pos(), QPoint(398, 143));
        EXPECT_EQ(form.diveRows[1].codeBox->text(), "5253C");
        EXPECT_EQ(form.diveRows[1].heightBox->itemIndex(), -1);
        // The code in the box has not been looked up, so its D.D. cell is empty.
        EXPECT_EQ(form.diveGrid->cell(3, 1), "");
        EXPECT_FALSE(form.buttonMyLists->isEnabled());
        // The steps before it did run.
        EXPECT_EQ(form.diveGrid->cell(20, 0), "10.0");
        EXPECT_EQ(form.panelMenu->top(), 155);
    }
    platform::Application::instance().setDialogs(std::move(previous));
}
