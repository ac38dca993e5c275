/*
 * Checks how the settings file is read at start and written at close, by starting the program on a
 * prepared folder and comparing the form, the dialogs and the file's bytes. Window position, list
 * count, current list and the numbered lists go from the file into the form, and closeForm writes
 * them back. A close that cannot save must report it, leave the stored bytes alone and keep the
 * window open, so that a later close can succeed. Further cases cover a start that breaks off
 * before the settings are read, files over the size limit, and file names in another letter case.
 */
#include "platform/file_replace.h"
#include "platform/inifile.h"
#include "system_support.h"
#include "test_program.h"

#include <sys/stat.h>
#include <QDir>

namespace {

// Both arguments must end their own lines with a line break, because the next section header is
// put directly behind the first one. An empty argument leaves its section without keys.
QByteArray ini(const QByteArray& form, const QByteArray& lists) {
    return "[Form]\r\n" + form + "[DiveLists]\r\n" + lists;
}

}  // namespace

TEST(ReadSettings, NoFileGivesTheFirstRunState) {
    TestProgram sheet;
    MainForm& form = *sheet.form;
    EXPECT_EQ(form.left(), 0);
    EXPECT_EQ(form.top(), 0);
    EXPECT_EQ(sheet.listCount(), 0);
    EXPECT_FALSE(form.buttonMyLists->isEnabled());
    // "0" means that no list is current, so nothing is loaded and the heights and codes keep their
    // starting values.
    EXPECT_EQ(form.lists().current(), "0");
    EXPECT_EQ(sheet.heights(), std::vector<int>(6, 0));
    EXPECT_EQ(sheet.codes(), QStringList(6, QString()));
    EXPECT_EQ(form.totPoints->caption(), "0.00");
    EXPECT_TRUE(sheet.dialogs->shown.empty());
}

TEST(ReadSettings, WorkedExampleLoadsItsCurrentList) {
    TestProgram sheet({.settings = workedExample()});
    MainForm& form = *sheet.form;
    EXPECT_EQ(form.left(), 212);
    EXPECT_EQ(form.top(), 96);
    ASSERT_EQ(sheet.listCount(), 2);
    EXPECT_EQ(sheet.list(1),
              (QStringList{"Practice 10m", "0", "0", "0", "0", "0", "0", "5253C", "", "", "", "", ""}));
    EXPECT_EQ(sheet.list(2), (QStringList{"Platform final", "0", "0", "1", "1", "2", "2", "5253C", "5253B",
                                          "", "", "", ""}));
    EXPECT_EQ(form.lists().current(), "2");
    EXPECT_TRUE(form.buttonMyLists->isEnabled());
    // The file names list 2 as current, so its values land in the rows without any user action.
    // The grid cells below show that loading also calculates the scores and does not just fill the
    // boxes.
    EXPECT_EQ(sheet.heights(), (std::vector<int>{0, 0, 1, 1, 2, 2}));
    EXPECT_EQ(sheet.codes(), (QStringList{"5253C", "5253B", "", "", "", ""}));
    EXPECT_EQ(form.diveGrid->cell(3, 2), "3.2");
    EXPECT_EQ(form.diveGrid->cell(4, 2), "19.20");
    EXPECT_TRUE(sheet.dialogs->shown.empty());
}

struct PositionCase {
    const char* name;
    // Kept as text because the cases test how raw file values are parsed, including ones that are
    // not numbers.
    const char* left;
    const char* top;
    // The position after both steps: the text is turned into a number, then the window is tested
    // against the desktop.
    int expectedLeft, expectedTop;
};

class StoredPosition : public testing::TestWithParam<PositionCase> {};

// The offscreen desktop is 1280 x 1024; the window 765 x 220.
TEST_P(StoredPosition, PassesTheDesktopTest) {
    const PositionCase& c = GetParam();
    TestProgram sheet(
        {.settings = ini(QByteArray("Left=") + c.left + "\r\nTop=" + c.top + "\r\n", "Count=0\r\n")});
    MainForm& form = *sheet.form;
    // A window at 515, 804 ends exactly at the desktop's edges, as 515 + 765 = 1280 and 804 + 220
    // = 1024. One pixel more in both directions sends it to 0, 0. Negative positions are kept as
    // stored. Hexadecimal 64 reads as 100 with either prefix, while 12a and an empty value read as
    // 0.
    EXPECT_EQ(form.left(), c.expectedLeft);
    EXPECT_EQ(form.top(), c.expectedTop);
}

INSTANTIATE_TEST_SUITE_P(Cases, StoredPosition,
                         testing::Values(PositionCase{"fits", "515", "804", 515, 804},
                                         PositionCase{"oneTooFar", "516", "805", 0, 0},
                                         PositionCase{"negative", "-200", "-30", -200, -30},
                                         PositionCase{"hexPrefixes", "0x64", "$64", 100, 100},
                                         PositionCase{"garbage", "12a", "", 0, 0},
                                         PositionCase{"blanksBefore", "  40", "+7", 40, 7}),
                         [](const auto& info) { return std::string(info.param.name); });

struct CountCase {
    const char* name;
    const char* count;
    int lists;
};

class StoredCount : public testing::TestWithParam<CountCase> {};

// The file names two lists in every case, so the result depends on Count alone: 1 hides the second
// list, and a negative number or a word counts as none. Last=0 keeps a list from being loaded,
// which would fail where the count is 0.
TEST_P(StoredCount, DecidesHowManyListsAreRead) {
    const CountCase& c = GetParam();
    TestProgram sheet(
        {.settings = ini("", QByteArray("Count=") + c.count + "\r\nLast=0\r\nName1=a\r\nName2=b\r\n")});
    MainForm& form = *sheet.form;
    EXPECT_EQ(sheet.listCount(), c.lists);
    EXPECT_EQ(form.buttonMyLists->isEnabled(), c.lists > 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, StoredCount,
                         testing::Values(CountCase{"zero", "0", 0}, CountCase{"negative", "-3", 0},
                                         CountCase{"word", "two", 0}, CountCase{"hex", "0x2", 2},
                                         CountCase{"one", "1", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReadSettings, MissingListsReadAsDefaults) {
    TestProgram sheet(
        {.settings =
             ini("", "Count=3\r\nLast=0\r\nName1=a\r\nHeight1=0123\r\nName2=\r\nHeight2=0000334\r\n")});
    ASSERT_EQ(sheet.listCount(), 3);
    EXPECT_EQ(sheet.list(1).mid(0, 7), (QStringList{"a", "0", "1", "2", "3", "", ""}));
    EXPECT_EQ(sheet.list(2).mid(0, 7), (QStringList{"", "0", "0", "0", "0", "3", "3"}));
    EXPECT_EQ(sheet.list(3), (QStringList{"???", "0", "", "", "", "", "", "", "", "", "", "", ""}));
}

// Last=3 with two lists passes the reading of the table and fails only when the list is loaded
// into the rows. Position, lists and the enabled button therefore stay in place, and current()
// still returns the stored 3, but the heights remain at 0.
TEST(ReadSettings, LastThatNamesNoListFailsAfterTheTableIsRead) {
    TestProgram sheet(
        {.settings = ini("Left=10\r\nTop=20\r\n", "Count=2\r\nLast=3\r\nName1=a\r\nName2=b\r\n")});
    MainForm& form = *sheet.form;
    EXPECT_EQ(sheet.dialogs->errors(), QStringList{"'' is not a valid integer value."});
    EXPECT_EQ(form.left(), 10);
    EXPECT_EQ(sheet.listCount(), 2);
    EXPECT_EQ(form.lists().current(), "3");
    EXPECT_TRUE(form.buttonMyLists->isEnabled());
    EXPECT_EQ(sheet.heights(), std::vector<int>(6, 0));
}

TEST(ReadSettings, EmptyLastFailsTheLoad) {
    TestProgram sheet({.settings = ini("", "Count=1\r\nLast=\r\nName1=a\r\n")});
    MainForm& form = *sheet.form;
    // The empty text is kept as the current list and not replaced by "0", so the load still tries
    // to use it and reports the error.
    EXPECT_EQ(form.lists().current(), "");
    EXPECT_EQ(sheet.dialogs->errors(), QStringList{"'' is not a valid integer value."});
}

TEST(WriteSettings, FirstRunWritesTheFourKeys) {
    TestProgram sheet;
    MainForm& form = *sheet.form;
    form.closeForm();
    EXPECT_EQ(sheet.settings(), "[Form]\r\nLeft=0\r\nTop=0\r\n[DiveLists]\r\nCount=0\r\nLast=0\r\n");
}

// Guards the written layout as a whole: the order of the keys, the line breaks, and the empty dive
// keys, which are written out and not skipped.
TEST(WriteSettings, WorkedExampleComesBackByteForByte) {
    TestProgram sheet({.settings = workedExample()});
    MainForm& form = *sheet.form;
    form.closeForm();
    EXPECT_EQ(sheet.settings(), workedExample());
}

TEST(WriteSettings, WritesTheWindowWhereTheUserLeftIt) {
    TestProgram sheet({.settings = workedExample()});
    MainForm& form = *sheet.form;
    form.move(300, 401);
    form.closeForm();
    EXPECT_TRUE(sheet.settings().startsWith("[Form]\r\nLeft=300\r\nTop=401\r\n"));
}

TEST(WriteSettings, DeletedListsLeaveTheirOldKeysBehind) {
    TestProgram sheet({.settings = workedExample()});
    MainForm& form = *sheet.form;
    // What the lists dialog leaves after list 1 was deleted.
    const DiveLists::List second = form.lists().list(2);
    form.lists().clear();
    form.lists().append(second);
    form.lists().setCurrent("0");
    form.closeForm();
    // Saving overwrites the keys of the lists that exist and removes none. The remaining list is
    // now number 1, while its old keys as number 2 stay in the file. They do no harm at the next
    // start, because Count=1 ends the reading before them.
    EXPECT_EQ(sheet.settings(),
              "[Form]\r\nLeft=212\r\nTop=96\r\n[DiveLists]\r\nCount=1\r\nLast=0\r\n"
              "Name1=Platform final\r\nHeight1=001122\r\nDive1-1=5253C\r\nDive1-2=5253B\r\nDive1-3=\r\n"
              "Dive1-4=\r\nDive1-5=\r\nDive1-6=\r\n"
              "Name2=Platform final\r\nHeight2=001122\r\nDive2-1=5253C\r\nDive2-2=5253B\r\nDive2-3=\r\n"
              "Dive2-4=\r\nDive2-5=\r\nDive2-6=\r\n");
}

// Numbers are written back in plain decimal, so 0x64 becomes 100, $20 becomes 32 and +1 becomes 1.
// Last is handled as text and keeps its 007. The height is cut to six digits, and keys that were
// missing are written with the defaults they were read as.
TEST(WriteSettings, ReadValuesComeBackInTheirWrittenForm) {
    TestProgram sheet(
        {.settings = ini("Left=0x64\r\nTop=$20\r\n", "Count=+1\r\nLast=007\r\nHeight1=0000334\r\n")});
    MainForm& form = *sheet.form;
    form.closeForm();
    const QByteArray written = sheet.settings();
    EXPECT_TRUE(written.contains("Left=100\r\nTop=32\r\n")) << written.constData();
    EXPECT_TRUE(written.contains("Count=1\r\nLast=007\r\n")) << written.constData();
    EXPECT_TRUE(written.contains("Height1=000033\r\n")) << written.constData();
    EXPECT_TRUE(written.contains("Name1=???\r\n")) << written.constData();
    EXPECT_TRUE(written.contains("Dive1-6=\r\n")) << written.constData();
}

TEST(WriteSettings, FailedWriteKeepsTheWindowOpenAndALaterCloseSucceeds) {
    TestProgram sheet;
    MainForm& form = *sheet.form;
    // A folder under the settings file's name cannot be opened for writing, whatever the user's
    // rights are.
    ASSERT_TRUE(QDir(sheet.dir.path()).mkdir("Tarnholt.Ini"));  // fails as root too
    form.closeForm();
    const QString name = QDir::toNativeSeparators(sheet.dir.path()) + "/Tarnholt.Ini";
    EXPECT_EQ(sheet.dialogs->errors(), QStringList{"Unable to write to " + name + "."});
    EXPECT_FALSE(platform::Application::instance().terminated());

    // Only an empty folder can be removed this way, so this also shows that the failed save put
    // nothing into it. The error count of 1 after the next close shows that no second failure was
    // reported.
    ASSERT_TRUE(QDir(sheet.dir.path()).rmdir("Tarnholt.Ini"));
    form.closeForm();
    EXPECT_EQ(sheet.dialogs->errors().size(), 1);
    EXPECT_TRUE(platform::Application::instance().terminated());
    EXPECT_TRUE(sheet.settings().startsWith("[Form]"));
}

// A catalogue that exists but cannot be read stops the first show before the
// settings are read: the close must not throw the stored lists away.
TEST(WriteSettings, BrokenStartKeepsTheStoredListsAndAddsNewOnes) {
    TestProgram sheet({.settings = workedExample(), .unreadableCatalogue = true});
    MainForm& form = *sheet.form;
    ASSERT_EQ(sheet.dialogs->errors().size(), 1);
    // 398, 143 is where the window stands when no stored position was applied; the file holds 212,
    // 96.
    EXPECT_EQ(form.left(), 398);
    EXPECT_EQ(form.top(), 143);
    EXPECT_EQ(form.diveRows[1].codeBox->text(), "5253C");

    sheet.dialogs->queueInput(QStringLiteral("Fresh"));
    form.rememberList(form.buttonSave);
    form.closeForm();
    const QByteArray written = sheet.settings();
    EXPECT_TRUE(written.contains("Left=398\r\nTop=143\r\n")) << written.constData();
    // The close has to merge: the two stored lists keep their numbers, and the list remembered in
    // this run is put behind them as number 3. The current list was number 1 in memory and must be
    // shifted in the same way, which gives Last=3.
    EXPECT_TRUE(written.contains("Count=3\r\nLast=3\r\n")) << written.constData();
    EXPECT_TRUE(written.contains("Name1=Practice 10m\r\nHeight1=000000\r\n")) << written.constData();
    EXPECT_TRUE(written.contains("Name2=Platform final\r\nHeight2=001122\r\n")) << written.constData();
    // No height was chosen in any row: each is stored as one digit that loads as none.
    EXPECT_TRUE(written.contains("Name3=Fresh\r\nHeight3=999999\r\nDive3-1=5253C\r\n"))
        << written.constData();
}

TEST(WriteSettings, BrokenStartWithNothingNewKeepsTheFileAsItWas) {
    TestProgram sheet({.settings = workedExample(), .unreadableCatalogue = true});
    MainForm& form = *sheet.form;
    form.closeForm();
    // Only the window position may differ. Last must keep the stored 2, although this run has no
    // current list of its own that could be written.
    QByteArray expected = workedExample();
    expected.replace("Left=212\r\nTop=96", "Left=398\r\nTop=143");
    EXPECT_EQ(sheet.settings(), expected);
}

TEST(WriteSettings, BrokenStartWithNoListMadeCurrentWritesNone) {
    TestProgram sheet({.settings = workedExample(), .unreadableCatalogue = true});
    MainForm& form = *sheet.form;
    sheet.dialogs->queueInput(QStringLiteral("Fresh"));
    form.rememberList(form.buttonSave);
    form.lists().setCurrent("0");  // what every showing of the lists dialog but Open leaves
    form.closeForm();
    const QByteArray written = sheet.settings();
    // The new list is still added, so Count is 3. Last becomes 0 and neither falls back to the
    // stored 2 nor points to the new list, because a list was remembered in this run and then
    // given up as current.
    EXPECT_TRUE(written.contains("Count=3\r\nLast=0\r\n")) << written.constData();
}

TEST(WriteSettings, SettingsFollowTheStartFolderNotTheCurrentDirectory) {
    TestProgram sheet;
    MainForm& form = *sheet.form;
    QTemporaryDir elsewhere;
    // The current directory is changed after the start, so a relative file name used at the close
    // would end up in the other folder.
    QDir::setCurrent(elsewhere.path());
    form.closeForm();
    EXPECT_FALSE(sheet.settings().isEmpty());
    EXPECT_FALSE(QFile::exists(elsewhere.filePath("Tarnholt.Ini")));
}

TEST(ReadSettings, SingleQuotedValuesReadWithoutTheirQuotes) {
    // Single and double quotes are both covered. They have to be removed before the values are
    // used, or '300' would not read as a number and '1' would not name a list.
    TestProgram sheet({.settings = ini("Left='300'\r\nTop=\"40\"\r\n",
                                       "Count='1'\r\nLast='1'\r\nName1='Finals'\r\nHeight1='001122'\r\n"
                                       "Dive1-1='5253B'\r\n")});
    MainForm& form = *sheet.form;
    EXPECT_TRUE(sheet.dialogs->shown.empty());
    EXPECT_EQ(form.left(), 300);
    EXPECT_EQ(form.top(), 40);
    ASSERT_EQ(sheet.listCount(), 1);
    EXPECT_EQ(sheet.list(1).mid(0, 8), (QStringList{"Finals", "0", "0", "1", "1", "2", "2", "5253B"}));
    EXPECT_EQ(form.lists().current(), "1");
    EXPECT_EQ(sheet.codes().front(), "5253B");
}

// Only the file's size limits what is read.
TEST(ReadSettings, ManySectionsStillShowEveryList) {
    QByteArray text = workedExample();
    // A hundred thousand unrelated sections stand behind the lists. The last of them is looked for
    // again after the close, which shows that rewriting keeps sections the program does not use.
    for (int n = 1; n <= 100000; ++n) text += "[Other" + QByteArray::number(n) + "]\r\nK=1\r\n";
    TestProgram sheet({.settings = text});
    MainForm& form = *sheet.form;
    EXPECT_EQ(sheet.listCount(), 2);
    EXPECT_EQ(form.lists().current(), "2");
    sheet.dialogs->queueInput(QStringLiteral("Third"));
    form.rememberList(form.buttonSave);
    form.closeForm();
    EXPECT_TRUE(sheet.dialogs->errors().empty());
    EXPECT_TRUE(platform::Application::instance().terminated());
    EXPECT_TRUE(sheet.settings().contains("Count=3\r\nLast=3\r\n"));
    EXPECT_TRUE(sheet.settings().contains("[Other100000]\r\nK=1\r\n"));
}

namespace {

// One byte past the limit, so the tests stay right at the edge of what is refused.
const qint64 kTooLarge = platform::IniFile::kMaxFileSize + 1;

// Makes the start folder's settings file too large to read (sparse, so cheap).
void makeSettingsTooLarge(const ScopedStartDir& dir) {
    // The file must exist already, since resize does not create one. Growing it keeps the bytes at
    // the front, which lets a test check later that the old content is still there.
    ASSERT_TRUE(QFile::resize(dir.file("Tarnholt.Ini"), kTooLarge));
}

}  // namespace

// A file over the size limit is told once at start, never written over, and
// does not keep the window from closing.
TEST(ReadSettings, TooLargeFileIsReportedOnceAndLeftAsItIs) {
    TestProgram sheet({.settings = workedExample(), .prepare = makeSettingsTooLarge});
    MainForm& form = *sheet.form;
    const QString name = sheet.dir.file("Tarnholt.Ini");
    const QString shown = QDir::toNativeSeparators(sheet.dir.path()) + "/Tarnholt.Ini";
    // This goes out as a message and not as an error, so errors() stays empty. The start counts as
    // successful, only without lists.
    EXPECT_EQ(
        sheet.dialogs->messages(),
        QStringList{shown + " is too large to read.\rIt is left as it is, and the lists remembered in this "
                            "run are not kept."});
    EXPECT_EQ(sheet.listCount(), 0);
    sheet.dialogs->queueInput(QStringLiteral("Lost"));
    form.rememberList(form.buttonSave);
    // The list remembered just before is dropped, as the text announced. The close neither repeats
    // the message nor writes, so the file keeps its size and its first bytes.
    form.closeForm();
    EXPECT_TRUE(sheet.dialogs->errors().empty());
    EXPECT_EQ(sheet.dialogs->messages().size(), 1);
    EXPECT_TRUE(platform::Application::instance().terminated());
    EXPECT_EQ(QFileInfo(name).size(), kTooLarge);
    EXPECT_TRUE(sheet.settings().startsWith(workedExample()));
}

// After a start that never read the settings, the close is the first to meet
// the file: it says so then, or on the error stream when ended from outside.
TEST(WriteSettings, TooLargeFileAfterABrokenStartIsReportedOnce) {
    for (const bool fromOutside : {false, true}) {
        SCOPED_TRACE(fromOutside ? "ended from outside" : "closed");
        TestProgram sheet(
            {.settings = workedExample(), .unreadableCatalogue = true, .prepare = makeSettingsTooLarge});
        MainForm& form = *sheet.form;
        EXPECT_TRUE(sheet.dialogs->messages().empty());
        if (fromOutside) {
            // Nobody may be there to answer a box when the program is ended from outside, so no
            // dialog is recorded on this path.
            form.saveBeforeTermination();
            EXPECT_TRUE(sheet.dialogs->messages().empty());
        } else {
            form.closeForm();
            // The second close makes sure that the message is remembered as given and does not
            // come up again.
            form.closeForm();
            EXPECT_EQ(sheet.dialogs->messages().size(), 1);
            EXPECT_TRUE(platform::Application::instance().terminated());
        }
        EXPECT_EQ(sheet.dialogs->errors().size(), 1);  // the catalogue's
        EXPECT_EQ(QFileInfo(sheet.dir.file("Tarnholt.Ini")).size(), kTooLarge);
    }
}

namespace {

void writeTo(const ScopedStartDir& dir, const char* name, const QByteArray& bytes) {
    QFile file(dir.file(QLatin1String(name)));
    // Comparing the byte count also catches a short write. A failed assertion leaves only this
    // helper, so the calling test still runs on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()) << name;
}

}  // namespace

TEST(Settings, FileNamedInOtherLetterCaseIsReadAndWritten) {
    TestProgram sheet(
        {.prepare = [](const ScopedStartDir& dir) { writeTo(dir, "TARNHOLT.INI", workedExample()); }});
    MainForm& form = *sheet.form;
    EXPECT_EQ(sheet.listCount(), 2);
    EXPECT_EQ(form.left(), 212);
    form.move(300, 401);
    form.closeForm();
    // Saving must go to the file that was read. A second file under the usual spelling would win
    // at the next start and hide the older one.
    EXPECT_FALSE(QFile::exists(sheet.dir.file("Tarnholt.Ini")));
    EXPECT_TRUE(sheet.readFile("TARNHOLT.INI").startsWith("[Form]\r\nLeft=300\r\nTop=401\r\n"));
}

TEST(Settings, ExactFileNameWinsOverOtherLetterCase) {
    TestProgram sheet({.settings = workedExample(), .prepare = [](const ScopedStartDir& dir) {
                           writeTo(dir, "tarnholt.ini", "[Form]\r\nLeft=7\r\n");
                       }});
    MainForm& form = *sheet.form;
    EXPECT_EQ(form.left(), 212);
    form.closeForm();
    // The file in the other spelling is neither read, as its Left=7 did not reach the form, nor
    // written.
    EXPECT_EQ(sheet.readFile("tarnholt.ini"), "[Form]\r\nLeft=7\r\n");
}

struct FailingStep {
    const char* name;
    // All of these are made to fail in the same save. Two are needed where the first failure alone
    // would only lead to another way of writing.
    std::vector<platform::SaveStep> steps;
};

class FailedSave : public testing::TestWithParam<FailingStep> {};

TEST_P(FailedSave, KeepsTheFileAndTheWindowOpenUntilALaterCloseSucceeds) {
    TestProgram sheet({.settings = workedExample()});
    MainForm& form = *sheet.form;
    sheet.dialogs->queueInput(QStringLiteral("Third"));
    form.rememberList(form.buttonSave);
    // The failures are set after the start and after the list was remembered, so they hit the
    // close. Each works once, which is why the second close below gets through without further
    // help.
    for (const auto step : GetParam().steps) platform::failSaveStepOnce(step, ENOSPC);
    form.closeForm();
    const QString name = QDir::toNativeSeparators(sheet.dir.path()) + "/Tarnholt.Ini";
    EXPECT_EQ(sheet.dialogs->errors(), QStringList{"Unable to write to " + name + "."});
    EXPECT_FALSE(platform::Application::instance().terminated());
    EXPECT_EQ(sheet.settings(), workedExample());
    // Besides the catalogue and the settings no other visible file may be left, such as a
    // temporary one from the broken save.
    EXPECT_EQ(QDir(sheet.dir.path()).entryList(QDir::Files), (QStringList{"DD.YVT", "Tarnholt.Ini"}));
    form.closeForm();
    EXPECT_TRUE(platform::Application::instance().terminated());
    EXPECT_TRUE(sheet.settings().contains("Count=3\r\nLast=3\r\n"));
    EXPECT_TRUE(sheet.settings().contains("Name3=Third\r\n"));
}

INSTANTIATE_TEST_SUITE_P(Steps, FailedSave,
                         testing::Values(FailingStep{"write", {platform::SaveStep::Write}},
                                         FailingStep{"sync", {platform::SaveStep::Sync}},
                                         FailingStep{"rename", {platform::SaveStep::Rename}},
                                         FailingStep{"writeInPlace",
                                                     {platform::SaveStep::CreateTemporary,
                                                      platform::SaveStep::Write}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A real disk that fills up: the close reports it and keeps the window open;
// once there is room the next close saves everything.
TEST(WriteSettings, FullDiskKeepsTheFileAndTheWindowOpen) {
    // A small file system of its own can be filled quickly and without touching the real disk.
    // Where none can be set up, the test is skipped and not failed.
    ScopedTmpfs disk(64 * 1024);
    if (!disk.whyNot().isEmpty())
        GTEST_SKIP() << "no small file system to fill: " << disk.whyNot().toStdString();
    TestProgram sheet({.settings = workedExample(), .parentFolder = disk.path()});
    MainForm& form = *sheet.form;
    sheet.dialogs->queueInput(QStringLiteral("Third"));
    form.rememberList(form.buttonSave);
    // Filled only now, because the start folder and its files needed room while they were being
    // set up.
    ASSERT_TRUE(fillFileSystem(disk.path(), 0));
    form.closeForm();
    EXPECT_EQ(sheet.dialogs->errors().size(), 1);
    EXPECT_FALSE(platform::Application::instance().terminated());
    EXPECT_EQ(sheet.settings(), workedExample());
    ASSERT_TRUE(QFile::remove(disk.file("filler")));
    form.closeForm();
    EXPECT_TRUE(platform::Application::instance().terminated());
    EXPECT_TRUE(sheet.settings().contains("Name3=Third\r\n"));
}

// The old program wrote into the file itself, so a start folder that takes no
// new file still lets the window close with everything saved.
TEST(WriteSettings, ReadOnlyStartFolderStillSaves) {
    // Root ignores permission bits, so the folder would not be read-only for it and the test would
    // prove nothing.
    RUN_AS_ORDINARY_USER();
    TestProgram sheet({.settings = workedExample(), .prepare = [](const ScopedStartDir& dir) {
                           // Mode 0555 forbids new files in the folder, while the existing
                           // settings file keeps its own permissions and can still be written in
                           // place.
                           ASSERT_EQ(chmod(QFile::encodeName(dir.path()).constData(), 0555), 0);
                       }});
    MainForm& form = *sheet.form;
    sheet.dialogs->queueInput(QStringLiteral("Third"));
    form.rememberList(form.buttonSave);
    form.closeForm();
    // Write permission has to come back before the test ends, or the files in the folder could not
    // be deleted during cleanup.
    chmod(QFile::encodeName(sheet.dir.path()).constData(), 0755);
    EXPECT_TRUE(sheet.dialogs->errors().empty());
    EXPECT_TRUE(platform::Application::instance().terminated());
    EXPECT_TRUE(sheet.settings().contains("Count=3\r\nLast=3\r\n"));
    EXPECT_TRUE(sheet.settings().contains("Name3=Third\r\n"));
}
