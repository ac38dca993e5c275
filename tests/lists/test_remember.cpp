/*
 * Checks that the dive sheet is stored as a named list, first through the form with scripted
 * answers, then in the real input box. The form tests queue an answer, call rememberList and look
 * at the recorded dialogs, the stored lists and the number of the current list, where "0" stands
 * for none. A stored list is thirteen strings: the name, six heights and six dive codes. The input
 * box blocks while it is open, so those tests schedule their keystrokes before they open it.
 */
#include "test_program.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QtTest/QTest>

namespace {

const char* kPrompt = "Please name this dive list (ex: Pomtar`s 3m List";

// Runs the step once the input box shows, waiting by messages, not by time.
void whenInputBoxShows(std::function<void(QLineEdit*)> step, int tries = 1000) {
    // This has to be set up before inputBox is called, because the zero timer fires inside the
    // dialog's own event loop. Each miss schedules another look, so the default of 1000 allows
    // 1001 looks before the test fails. The lambda is mutable because step is moved on into the
    // next try.
    QTimer::singleShot(0, qApp, [step = std::move(step), tries]() mutable {
        QWidget* modal = QApplication::activeModalWidget();
        auto* edit = modal ? modal->findChild<QLineEdit*>("InputEdit") : nullptr;
        if (!edit || !modal->isVisible()) {
            if (tries > 0)
                whenInputBoxShows(std::move(step), tries - 1);
            else
                ADD_FAILURE() << "the input box did not show";
            return;
        }
        step(edit);
    });
}

void remember(TestProgram& sheet, std::optional<QString> answer) {
    // The answer must be queued first, since rememberList asks for the name before it returns. An
    // empty optional stands for Cancel.
    sheet.dialogs->queueInput(std::move(answer));
    sheet.form->rememberList(sheet.form->buttonSave);
}

}  // namespace

TEST(Remember, AsksWithTheCaptionAndPrompt) {
    TestProgram sheet;
    remember(sheet, QStringLiteral("x"));
    ASSERT_EQ(sheet.dialogs->shown.size(), 1u);
    EXPECT_EQ(sheet.dialogs->shown[0].caption, "Dive List Name");
    EXPECT_EQ(sheet.dialogs->shown[0].text, kPrompt);
    EXPECT_EQ(sheet.dialogs->shown[0].text.size(), 48);
    EXPECT_EQ(sheet.dialogs->shown[0].defaultText, "");
}

TEST(Remember, CancelledOrBlankNamesChangeNothing) {
    for (std::optional<QString> answer : {std::optional<QString>(), std::optional<QString>(""),
                                          std::optional<QString>("   "), std::optional<QString>("\t")}) {
        TestProgram sheet;
        MainForm& form = *sheet.form;
        remember(sheet, answer);
        EXPECT_EQ(sheet.listCount(), 0);
        EXPECT_EQ(form.lists().current(), "0");
        EXPECT_FALSE(form.buttonMyLists->isEnabled());
        EXPECT_TRUE(sheet.dialogs->errors().isEmpty());
    }
}

TEST(Remember, StoresTheSheetUnderTheNameAsTyped) {
    TestProgram sheet;
    MainForm& form = *sheet.form;
    form.diveRows[2].heightBox->setItemIndex(1);
    form.diveRows[3].heightBox->setItemIndex(2);
    form.diveRows[1].codeBox->setText("5253-");  // normalised by its change pass
    form.diveRows[2].codeBox->setText("52");
    remember(sheet, QStringLiteral("  Final 10m  "));
    ASSERT_EQ(sheet.listCount(), 1);
    // Row 2 gives the second height 1 and row 3 the third height 2. The code 5253- has become
    // 5253C, 52 stays as it is, and the name keeps its outer blanks.
    EXPECT_EQ(sheet.list(1),
              (QStringList{"  Final 10m  ", "0", "1", "2", "0", "0", "0", "5253C", "52", "", "", "", ""}));
    EXPECT_EQ(form.lists().current(), "1");
    EXPECT_TRUE(form.buttonMyLists->isEnabled());
}

TEST(Remember, SameNameTwiceGivesTwoListsTheLaterCurrent) {
    TestProgram sheet;
    MainForm& form = *sheet.form;
    for (int k = 1; k <= 6; ++k) form.diveRows[k].heightBox->setItemIndex(4);
    remember(sheet, QStringLiteral("Twice"));
    remember(sheet, QStringLiteral("Twice"));
    ASSERT_EQ(sheet.listCount(), 2);
    EXPECT_EQ(sheet.list(2).mid(0, 7), (QStringList{"Twice", "4", "4", "4", "4", "4", "4"}));
    EXPECT_EQ(form.lists().current(), "2");
}

TEST(Remember, LongNameIsStoredWholeAndSurvivesTheFile) {
    TestProgram sheet;
    MainForm& form = *sheet.form;
    // The literal part is 16 characters long, so 239 times n brings the name to exactly 255. Its
    // leading blank, quotes, brackets and equals sign could each be mistaken for ini syntax when
    // the file is read back.
    const QString name = QString(" \"quoted\" [x]=y ") + QString(255 - 16, QLatin1Char('n'));
    ASSERT_EQ(name.size(), 255);
    remember(sheet, name);
    form.closeForm();

    TestProgram again({.settings = sheet.settings()});
    ASSERT_EQ(again.listCount(), 1);
    EXPECT_EQ(again.list(1).at(0), name);
    EXPECT_EQ(again.form->lists().current(), "1");
}

TEST(Remember, ChangesNothingOnTheSheet) {
    TestProgram sheet;
    MainForm& form = *sheet.form;
    form.diveRows[1].codeBox->setText("5253B");
    const QString total = form.totPoints->caption();
    const QString score = form.diveGrid->cell(10, 1);
    remember(sheet, QStringLiteral("Keep"));
    EXPECT_EQ(form.diveRows[1].codeBox->text(), "5253B");
    EXPECT_EQ(form.diveGrid->cell(10, 1), score);
    EXPECT_EQ(form.totPoints->caption(), total);
}

// The real input box: the default text selected, at most 255 typed characters,
// OK on Enter, the default after Esc.
TEST(InputBox, TakesAtMost255TypedCharactersAndAnswersOnEnter) {
    platform::QtDialogs dialogs;
    whenInputBoxShows([](QLineEdit* edit) {
        EXPECT_EQ(edit->selectedText(), "old");
        // The first key replaces the selected text, so of the 300 keys 255 are kept and the last
        // 45 have no effect.
        QTest::keyClicks(edit, QString(300, QLatin1Char('a')));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    EXPECT_EQ(dialogs.inputBox("Caption", "Prompt", "old"), QString(255, QLatin1Char('a')));
}

TEST(InputBox, EscGivesTheDefaultText) {
    platform::QtDialogs dialogs;
    whenInputBoxShows([](QLineEdit* edit) {
        QTest::keyClicks(edit, "typed");
        QTest::keyClick(edit, Qt::Key_Escape);
    });
    EXPECT_EQ(dialogs.inputBox("Caption", "Prompt", "kept"), "kept");
}

TEST(InputBox, ShowsALongerDefaultWhole) {
    platform::QtDialogs dialogs;
    // The limit of 255 holds for typing only: a default of 300 characters must come back uncut.
    const QString longDefault(300, QLatin1Char('d'));
    whenInputBoxShows([](QLineEdit* edit) {
        EXPECT_EQ(edit->text().size(), 300);
        QTest::keyClick(edit, Qt::Key_Return);
    });
    EXPECT_EQ(dialogs.inputBox("Caption", "Prompt", longDefault), longDefault);
}
