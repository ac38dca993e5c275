#include <QTimer>

#include "test_program.h"

namespace {

// Counts the change events of each code box from now on.
struct ChangeCounter {
    explicit ChangeCounter(TestProgram& sheet) {
        for (int r = 1; r <= 6; ++r) {
            platform::EditBox* box = sheet.codeBox(r);
            platform::NotifyEvent handler = box->onChange;
            box->onChange = [this, r, handler](QObject* sender) {
                ++count[r];
                handler(sender);
            };
        }
    }
    int count[7] = {};
};

void clickLink(platform::LinkLabel* link) {
    QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
}

}  // namespace

TEST(Commands, CreditsMessage) {
    TestProgram sheet;
    clickLink(sheet.form->buttonCredits);
    const QString text =
        QStringLiteral("This program was written for my lovely wife\r    by the Pomtar, her loving husband");
    EXPECT_EQ(text.size(), 81);
    ASSERT_EQ(sheet.dialogs->shown.size(), 1u);
    EXPECT_EQ(sheet.dialogs->shown[0].kind, platform::ScriptedDialogs::Shown::Message);
    EXPECT_EQ(sheet.dialogs->shown[0].text, text);
}

TEST(Commands, ClearEmptiesCodesAndScoresOnly) {
    TestProgram sheet;
    sheet.setRows({0, 3, 3, 0, 0, 0}, {"5253C", "5253C", "52", "", "105A"});
    sheet.click(6, 2);
    sheet.click(9, 5);
    ASSERT_EQ(sheet.total(), "49.05");  // 2.3 × 3.0 × 3 + 2.1 × 4.5 × 3
    const Cell current = sheet.current();
    const std::set<Cell> picks = sheet.picks();
    ChangeCounter changes(sheet);

    clickLink(sheet.form->buttonClear);

    const int expectedChanges[7] = {0, 1, 1, 1, 0, 1, 0};
    const char* expectedDD[7] = {"", "3.0", "2.3", "", "", "2.1", ""};
    const int expectedHeights[7] = {0, 0, 3, 3, 0, 0, 0};
    for (int r = 1; r <= 6; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(sheet.codeBox(r)->text(), "");
        EXPECT_EQ(sheet.awards(r), TestProgram::noAwards());
        EXPECT_EQ(sheet.dd(r), expectedDD[r]);
        EXPECT_EQ(sheet.heightBox(r)->itemIndex(), expectedHeights[r]);
        EXPECT_EQ(changes.count[r], expectedChanges[r]);
    }
    EXPECT_EQ(sheet.picks(), picks);
    EXPECT_EQ(sheet.current(), current);
    EXPECT_EQ(sheet.total(), "0.00");
    EXPECT_TRUE(sheet.dialogs->shown.empty());

    // The kept pick counts again once its row has scores.
    sheet.codeBox(2)->setText(QStringLiteral("5253C"));
    EXPECT_EQ(sheet.total(), "20.70");
}

TEST(Commands, ClearOfAnEmptySheetFiresNothing) {
    TestProgram sheet;
    ChangeCounter changes(sheet);
    // The total is written again, as the separator now in force has it.
    ScopedSeparator separator(u',');
    clickLink(sheet.form->buttonClear);
    for (int r = 1; r <= 6; ++r) EXPECT_EQ(changes.count[r], 0) << r;
    EXPECT_EQ(sheet.total(), "0,00");
}

TEST(Commands, ClearKeepsTheCurrentList) {
    TestProgram sheet({.settings = "[DiveLists]\r\nCount=1\r\nLast=1\r\nName1=Club\r\nHeight1=000033\r\n"
                                   "Dive1-1=5253C\r\nDive1-2=105A\r\n"});
    ASSERT_EQ(sheet.codeBox(1)->text(), "5253C");
    const QByteArray before = sheet.settings();
    clickLink(sheet.form->buttonClear);
    EXPECT_EQ(sheet.form->lists().current(), "1");
    EXPECT_EQ(sheet.form->lists().code(1, 1), "5253C");
    EXPECT_EQ(sheet.heightBox(5)->itemIndex(), 3);
    QFile f(sheet.dir.file(QStringLiteral("Tarnholt.Ini")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

struct ExitCase {
    const char* name;
    bool byLink;  // else the window system's close request
};
void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }

class Exit : public ::testing::TestWithParam<ExitCase> {};

// The close runs inside the message loop, as in the program; the loop must end.
TEST_P(Exit, ClosesWritesSettingsAndEndsTheLoop) {
    TestProgram sheet;
    ASSERT_TRUE(sheet.activeWindowReached);
    sheet.form->move(120, 80);
    const bool byLink = GetParam().byLink;
    MainForm* form = sheet.form.get();
    QTimer::singleShot(0, form, [form, byLink] {
        if (byLink)
            clickLink(form->buttonExit);
        else
            form->close();
    });
    // Only a failing close leaves the loop running; end it then so the test can report.
    QTimer guard;
    guard.setSingleShot(true);
    bool guardFired = false;
    QObject::connect(&guard, &QTimer::timeout, form, [&guardFired] {
        guardFired = true;
        QCoreApplication::exit(1);
    });
    guard.start(10000);

    const int code = QApplication::exec();

    EXPECT_FALSE(guardFired);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(platform::Application::instance().terminated());
    QFile ini(sheet.dir.file(QStringLiteral("Tarnholt.Ini")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray text = ini.readAll();
    EXPECT_TRUE(text.contains("Left=120")) << text.constData();
    EXPECT_TRUE(text.contains("Top=80")) << text.constData();
    EXPECT_TRUE(sheet.dialogs->shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Paths, Exit,
                         ::testing::Values(ExitCase{"Link", true}, ExitCase{"CloseRequest", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Commands, ExitThatCannotWriteKeepsTheWindowOpen) {
    TestProgram sheet;
    // A folder where the settings file should be: the write fails.
    ASSERT_TRUE(QDir(sheet.dir.path()).mkdir(QStringLiteral("Tarnholt.Ini")));
    MainForm* form = sheet.form.get();
    // Two queued steps, run in order: the exit, then an end of the loop with 7
    // that only comes when the exit left the loop running.
    QTimer::singleShot(0, form, [form] { clickLink(form->buttonExit); });
    QTimer::singleShot(0, form, [] { QCoreApplication::exit(7); });

    EXPECT_EQ(QApplication::exec(), 7);
    ASSERT_EQ(sheet.dialogs->errors().size(), 1);
    const QString error = sheet.dialogs->errors().first();
    EXPECT_TRUE(error.startsWith(QStringLiteral("Unable to write to "))) << error.toStdString();
    EXPECT_TRUE(error.endsWith(QStringLiteral("Tarnholt.Ini."))) << error.toStdString();
    EXPECT_TRUE(sheet.form->isVisible());
}
