// The My Dive Lists command: the copy into the dialog, the current row, the
// showing, and what the main window makes of the dialog's result.
#include "lists/lists_dialog.h"
#include "sheet/main_form.h"

#include "modal_steps.h"
#include "test_program.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <memory>
#include <optional>

// Runs the My Dive Lists command in a complete TestProgram, from the click on the link to the
// state of the main window afterwards. start() turns StoredList values into settings and starts
// the program; clickMyLists() clicks the link and feeds steps to the dialog while it shows. The
// command copies the lists into the dialog's table, and after the showing the edited table comes
// back, even when the result is mrCancel. Only mrOk makes a list current and loads it into the
// sheet. The failure tests click the link directly, since there the dialog must not appear at all.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

using platform::mrCancel;
using platform::mrNo;
using platform::mrOk;

namespace {

struct StoredList {
    QString name;
    QString heights;  // HeightDigits as stored
    // May hold fewer than six codes; the helpers read it with value(), which gives an empty string
    // past the end.
    QStringList codes;
};

// Writes last as it is given, so a case can store numbers such as -1 or 5 that name no list.
QByteArray settingsWith(const std::vector<StoredList>& lists, const QString& last) {
    QByteArray out = "[DiveLists]\r\nCount=" + QByteArray::number(qsizetype(lists.size())) +
                     "\r\nLast=" + last.toUtf8() + "\r\n";
    for (size_t i = 0; i < lists.size(); ++i) {
        // Lists are numbered from 1 in the settings, but from 0 in the vector.
        const QByteArray n = QByteArray::number(qsizetype(i + 1));
        out += "Name" + n + "=" + lists[i].name.toUtf8() + "\r\nHeight" + n + "=" +
               lists[i].heights.toUtf8() + "\r\n";
        for (int k = 1; k <= 6; ++k)
            out += "Dive" + n + "-" + QByteArray::number(k) + "=" + lists[i].codes.value(k - 1).toUtf8() +
                   "\r\n";
    }
    return out;
}

// The 13 cells of a list's row in the main window's table.
QStringList mainRow(const QString& name, const StoredList& list) {
    // The name is passed separately, so that a renamed list can be compared with its original
    // heights and codes.
    QStringList row{name};
    // mid() gives an empty string past the end: heights "01" yield 0, 1 and four empty cells.
    for (int k = 1; k <= 6; ++k) row << list.heights.mid(k - 1, 1);
    for (int k = 1; k <= 6; ++k) row << list.codes.value(k - 1);
    return row;
}

// The three differ in name, heights and codes, so a row that took part of its data from a
// neighbour shows up.
const std::vector<StoredList> kThree{
    {"Practice 10m", "000000", {"5253C", "5253B"}},
    {"Springboard", "333444", {"107B", "5253B", "5253C"}},
    {"Mixed", "120034", {"5253B", "107B"}},
};

class MyListsTest : public ::testing::Test {
protected:
    // Has to run first in every test of this fixture; form(), table() and the dialog pointer
    // depend on it.
    MainForm& start(const std::vector<StoredList>& lists, const QString& last) {
        sheet = std::make_unique<TestProgram>(StartFolder{.settings = settingsWith(lists, last)});
        dialog = sheet->listsDialog.get();
        sheet->dialogs->clear();  // what the first show said is not this command's
        return *sheet->form;
    }
    MainForm& form() const { return *sheet->form; }
    platform::StringGrid* table() const { return dialog->listsGrid; }

    // Clicks the link as the user does; the steps run while the dialog shows.
    ModalShowing clickMyLists(std::vector<ModalStep> steps) {
        // The click returns only when the command is finished. The modal result is therefore read
        // after the showing and still holds what ended it.
        return driveModal(*dialog, std::move(steps), [this] {
            QTest::mouseClick(form().buttonMyLists, Qt::LeftButton);
            return dialog->modalResult();
        });
    }
    QStringList mainNames() const {
        QStringList out;
        for (int r = 1; r <= form().lists().count(); ++r) out << form().lists().name(r);
        return out;
    }
    // Starts below the header row and ends at the row count, so dropped rows are left out.
    QStringList dialogColumn(int c) const {
        QStringList out;
        for (int r = 1; r < table()->rowCount(); ++r) out << table()->cell(c, r);
        return out;
    }

    std::unique_ptr<TestProgram> sheet;
    // Owned by the TestProgram in sheet; null until start() has run.
    ListsDialog* dialog = nullptr;
};

// One thing the user does during a showing. The row matters only to Select and DoubleClickRow, the
// text only to Rename.
struct Action {
    enum Kind { Open, Close, Delete, Rename, Select, DoubleClickRow, WindowClose, AppEnds };
    // Not explicit, so the case table can write a bare enumerator for an action without row or
    // text.
    Action(Kind k, int r = 0, const char* t = "") : kind(k), row(r), text(QString::fromUtf8(t)) {}
    Kind kind;
    int row;
    QString text;
};

// One run of the command. A case may have several, and they share the same dialog, so its current
// row can carry over from one to the next.
struct Showing {
    std::vector<Action> actions;
    int currentAtStart;
    int result;
};

struct CommandCase {
    const char* name;
    std::vector<StoredList> lists;
    const char* last;
    std::vector<Showing> showings;
    std::vector<std::pair<QString, int>>
        listsAfter;  // name, and the stored list whose heights and codes it has
    // The number of the opened list after mrOk. After mrCancel or mrNo it is "0", even if a list
    // was current before.
    const char* currentAfter;
    int sheetAfter;  // 0: as before the first showing; n: stored list n
    bool linkAfter;
};

class MyListsCommand : public MyListsTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(MyListsCommand, EdgeCases) {
    const CommandCase& c = GetParam();
    start(c.lists, QString::fromLatin1(c.last));
    // Taken before the first click, for the cases in which the sheet must stay as it was.
    const std::vector<int> heightsBefore = sheet->heights();
    const QStringList codesBefore = sheet->codes();
    bool appEnded = false;

    for (size_t i = 0; i < c.showings.size(); ++i) {
        const Showing& showing = c.showings[i];
        int currentAtStart = -1;
        // This step comes before the actions, so it sees the row that the command itself chose.
        std::vector<ModalStep> steps{[&] { currentAtStart = table()->row(); }};
        for (const Action& a : showing.actions) {
            // The action is copied into the step; the other names are captured by reference and
            // stay valid, because clickMyLists() runs the steps within this pass of the loop.
            steps.push_back([&, a] {
                switch (a.kind) {
                    case Action::Open:
                        QTest::mouseClick(dialog->buttonOpen, Qt::LeftButton);
                        break;
                    case Action::Close:
                        QTest::mouseClick(dialog->buttonClose, Qt::LeftButton);
                        break;
                    case Action::Delete:
                        QTest::mouseClick(dialog->buttonDelete, Qt::LeftButton);
                        break;
                    case Action::Rename:
                        // The answer has to be waiting before the click, which opens the input box
                        // at once.
                        sheet->dialogs->queueInput(a.text);
                        QTest::mouseClick(dialog->buttonRename, Qt::LeftButton);
                        break;
                    case Action::Select:
                        // A single click only moves the current row; the dialog stays open.
                        QTest::mouseClick(table(), Qt::LeftButton, {}, table()->cellRect(0, a.row).center());
                        break;
                    case Action::DoubleClickRow: {
                        const QPoint at = table()->cellRect(0, a.row).center();
                        // Press and release twice, with the double-click following the second
                        // press, the same order as in the test of the dialog alone.
                        QTest::mousePress(table(), Qt::LeftButton, {}, at);
                        QTest::mouseRelease(table(), Qt::LeftButton, {}, at);
                        QTest::mousePress(table(), Qt::LeftButton, {}, at);
                        QTest::mouseDClick(table(), Qt::LeftButton, {}, at);
                        QTest::mouseRelease(table(), Qt::LeftButton, {}, at);
                        break;
                    }
                    case Action::WindowClose:
                        // Closes the window without any button. The result is mrCancel, and
                        // earlier deletions and renamings are kept.
                        dialog->close();
                        break;
                    case Action::AppEnds:
                        // Remembered because the ended state has to be undone after the checks.
                        appEnded = true;
                        platform::Application::instance().terminate();
                        break;
                }
            });
        }
        const ModalShowing s = clickMyLists(steps);
        EXPECT_EQ(currentAtStart, showing.currentAtStart) << "showing " << i + 1;
        EXPECT_EQ(s.result, showing.result) << "showing " << i + 1;
        // No step may be left over: an action that ended the dialog too early would leave the
        // following ones unused.
        EXPECT_EQ(s.stepsLeft, 0u) << "showing " << i + 1;
        EXPECT_FALSE(dialog->isVisible());
    }

    QStringList names;
    for (const auto& [name, list] : c.listsAfter) names << name;
    EXPECT_EQ(mainNames(), names);
    // The second number of a pair refers to the lists as first stored. After list 2 of three is
    // deleted, row 2 must hold the heights and codes of stored list 3.
    for (size_t r = 1; r <= c.listsAfter.size(); ++r)
        EXPECT_EQ(sheet->list(int(r)),
                  mainRow(c.listsAfter[r - 1].first, c.lists[c.listsAfter[r - 1].second - 1]))
            << "list " << r;
    EXPECT_EQ(form().lists().current(), QLatin1String(c.currentAfter));
    if (c.sheetAfter == 0) {
        EXPECT_EQ(sheet->heights(), heightsBefore);
        EXPECT_EQ(sheet->codes(), codesBefore);
    } else {
        // Also an original number: in DeleteList2ThenOpenTheNewList2 the current list is "2", but
        // the sheet shows stored list 3, which moved up.
        const StoredList& loaded = c.lists[c.sheetAfter - 1];
        std::vector<int> heights;
        QStringList codes;
        for (int k = 1; k <= 6; ++k) {
            heights.push_back(loaded.heights.mid(k - 1, 1).toInt());
            codes << loaded.codes.value(k - 1);
        }
        EXPECT_EQ(sheet->heights(), heights);
        EXPECT_EQ(sheet->codes(), codes);
    }
    // The link is disabled once the last list has been deleted, since there is nothing left to
    // show.
    EXPECT_EQ(form().buttonMyLists->isEnabled(), c.linkAfter);
    EXPECT_EQ(sheet->dialogs->errors(), QStringList{});

    if (appEnded) {
        // run() clears the ended state; with no main form it returns at once.
        auto& app = platform::Application::instance();
        platform::Form* main = app.mainForm();
        // The application object is shared by the whole test process, so the ended state would
        // reach later tests. The main form is taken away only for this run() and put back
        // afterwards.
        app.setMainForm(nullptr);
        app.run();
        app.setMainForm(main);
    }
}

using A = Action;

// Each row: the stored lists and Last; per showing its actions, the current row
// when it shows and its result; then the lists afterwards (name, stored list
// whose heights and codes it holds), the current list, the sheet (0: as before, n:
// stored list n) and whether the link is enabled.
INSTANTIATE_TEST_SUITE_P(
    Cases, MyListsCommand,
    ::testing::Values(
        CommandCase{"FirstShowingOpensList1",
                    kThree,
                    "0",
                    {{{{A::Open}}, 1, mrOk}},
                    {{"Practice 10m", 1}, {"Springboard", 2}, {"Mixed", 3}},
                    "1",
                    1,
                    true},
        CommandCase{"CurrentList2OpensWithRow2",
                    kThree,
                    "2",
                    {{{{A::Close}}, 2, mrCancel}},
                    {{"Practice 10m", 1}, {"Springboard", 2}, {"Mixed", 3}},
                    "0",
                    0,
                    true},
        CommandCase{"Row3KeptForTheNextShowing",
                    kThree,
                    "0",
                    {{{{A::Select, 3}, {A::Close}}, 1, mrCancel}, {{{A::Open}}, 3, mrOk}},
                    {{"Practice 10m", 1}, {"Springboard", 2}, {"Mixed", 3}},
                    "3",
                    3,
                    true},
        CommandCase{"RenameList2ThenClose",
                    kThree,
                    "2",
                    {{{{A::Rename, 0, " Finals "}, {A::Close}}, 2, mrCancel}},
                    {{"Practice 10m", 1}, {" Finals ", 2}, {"Mixed", 3}},
                    "0",
                    0,
                    true},
        CommandCase{"DeleteList2ThenClose",
                    kThree,
                    "2",
                    {{{{A::Delete}, {A::Close}}, 2, mrCancel}},
                    {{"Practice 10m", 1}, {"Mixed", 3}},
                    "0",
                    0,
                    true},
        CommandCase{"DeleteList2ThenOpenTheNewList2",
                    kThree,
                    "2",
                    {{{{A::Delete}, {A::Open}}, 2, mrOk}},
                    {{"Practice 10m", 1}, {"Mixed", 3}},
                    "2",
                    3,
                    true},
        CommandCase{"DeleteTheOnlyList", {kThree[1]}, "1", {{{{A::Delete}}, 1, mrNo}}, {}, "0", 0, false},
        CommandCase{"DeleteAllThreeInOneShowing",
                    kThree,
                    "0",
                    {{{{A::Delete}, {A::Delete}, {A::Delete}}, 1, mrNo}},
                    {},
                    "0",
                    0,
                    false},
        CommandCase{"DoubleClickOpensThatList",
                    kThree,
                    "1",
                    {{{{A::DoubleClickRow, 2}}, 1, mrOk}},
                    {{"Practice 10m", 1}, {"Springboard", 2}, {"Mixed", 3}},
                    "2",
                    2,
                    true},
        CommandCase{"WindowSystemCloseKeepsTheEdits",
                    kThree,
                    "0",
                    {{{{A::Delete}, {A::WindowClose}}, 1, mrCancel}},
                    {{"Springboard", 2}, {"Mixed", 3}},
                    "0",
                    0,
                    true},
        CommandCase{"ApplicationEndingKeepsTheEdits",
                    kThree,
                    "3",
                    {{{{A::Rename, 0, "Last one"}, {A::AppEnds}}, 3, mrCancel}},
                    {{"Practice 10m", 1}, {"Springboard", 2}, {"Last one", 3}},
                    "0",
                    0,
                    true},
        CommandCase{"CurrentListMinus1AsFor0",
                    kThree,
                    "-1",
                    {{{{A::Close}}, 1, mrCancel}},
                    {{"Practice 10m", 1}, {"Springboard", 2}, {"Mixed", 3}},
                    "0",
                    0,
                    true},
        CommandCase{"CurrentListMinus1ThenOpen",
                    kThree,
                    "-1",
                    {{{{A::Open}}, 1, mrOk}},
                    {{"Practice 10m", 1}, {"Springboard", 2}, {"Mixed", 3}},
                    "1",
                    1,
                    true},
        CommandCase{"ShortAndUnchosenHeightsComeBackUnchanged",
                    {{"Short", "01", {"5253B"}}, {"No choice", "090909", {"5253C"}}},
                    "0",
                    {{{{A::Close}}, 1, mrCancel}},
                    {{"Short", 1}, {"No choice", 2}},
                    "0",
                    0,
                    true}),
    [](const auto& info) { return std::string(info.param.name); });

struct HeightCase {
    const char* name;
    const char* heights;
    const char* shown;  // column 1 of the dialog's row
};

class MyListsHeightColumn : public MyListsTest, public ::testing::WithParamInterface<HeightCase> {};

TEST_P(MyListsHeightColumn, FollowsDive1Only) {
    const HeightCase& c = GetParam();
    // A single list, so row 1 is the only one the command fills.
    start({{"List", QLatin1String(c.heights), {"5253B"}}}, "0");
    QString shown, digits;
    const ModalShowing s = clickMyLists({[&] {
        shown = table()->cell(1, 1);
        // Column 8 is the hidden one with all the height digits, which must arrive unchanged
        // whatever column 1 shows.
        digits = table()->cell(8, 1);
        dialog->buttonClose->click();
    }});
    EXPECT_EQ(s.result, mrCancel);
    EXPECT_EQ(shown, QLatin1String(c.shown));
    EXPECT_EQ(digits, QLatin1String(c.heights));
}

// The first digit decides: 0, 1 and 2 show Platform, 3 shows " 3M" with a leading blank, and 4
// shows 1M. "144444" is Platform in spite of its later 4s. For 9 and 7 the cell is not written,
// and it is still empty here because this is the first showing.
INSTANTIATE_TEST_SUITE_P(Cases, MyListsHeightColumn,
                         ::testing::Values(HeightCase{"TenMetres", "000000", "Platform"},
                                           HeightCase{"SevenAndAHalf", "144444", "Platform"},
                                           HeightCase{"FiveMetres", "233333", "Platform"},
                                           HeightCase{"ThreeMetres", "300000", " 3M"},
                                           HeightCase{"OneMetre", "412012", "1M"},
                                           HeightCase{"NoChoiceWritesNothing", "900000", ""},
                                           HeightCase{"OutOfRangeWritesNothing", "700000", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MyListsTest, DialogTableMirrorsTheMainTable) {
    start(kThree, "0");
    QStringList names, codes1, codes6, digits;
    int rows = 0;
    clickMyLists({[&] {
        rows = table()->rowCount();
        names = dialogColumn(0);
        // Column 2 holds the first code and column 7 the sixth, so the two mark both ends of the
        // copied codes.
        codes1 = dialogColumn(2);
        codes6 = dialogColumn(7);
        digits = dialogColumn(8);
        dialog->buttonClose->click();
    }});
    // Three lists and the header row.
    EXPECT_EQ(rows, 4);
    EXPECT_EQ(names, (QStringList{"Practice 10m", "Springboard", "Mixed"}));
    EXPECT_EQ(codes1, (QStringList{"5253C", "107B", "5253B"}));
    // No list in kThree has a sixth dive.
    EXPECT_EQ(codes6, (QStringList{"", "", ""}));
    EXPECT_EQ(digits, (QStringList{"000000", "333444", "120034"}));
    EXPECT_EQ(table()->cell(0, 0), " Name");  // the header row is never written
}

TEST_F(MyListsTest, AnUnwrittenHeightCellKeepsWhatAnEarlierShowingWrote) {
    start(kThree, "0");
    // The heights come back from the dialog's hidden column: list 2's first becomes 8.
    clickMyLists({[&] {
        table()->setCell(8, 2, QStringLiteral("833444"));
        dialog->buttonClose->click();
    }});
    // Confirms that the edited digits reached the main table although the dialog was only closed.
    ASSERT_EQ(form().lists().heightDigits(2), "833444");
    QString shown;
    clickMyLists({[&] {
        shown = table()->cell(1, 2);
        dialog->buttonClose->click();
    }});
    // The digit 8 writes nothing into column 1. The dialog object is the same one, so the cell
    // still shows the text from the first showing, when list 2 began with 3.
    EXPECT_EQ(shown, " 3M");
}

TEST_F(MyListsTest, MainWindowTakesNoInputWhileTheDialogShows) {
    MainForm& f = start(kThree, "1");
    QWidget* modal = nullptr;
    QStringList codes;
    clickMyLists({[&] {
                      modal = QApplication::activeModalWidget();
                      QWindow* window = f.windowHandle();
                      const QPoint clear = f.buttonClear->mapTo(&f, f.buttonClear->rect().center());
                      // Sent to the window and not to the button, so that the click takes the way
                      // of real input, on which Qt holds back events for a window blocked by a
                      // modal one. That is why the button's centre is converted to window
                      // coordinates.
                      QTest::mouseClick(window, Qt::LeftButton, {}, clear);
                      // Read while the dialog is still open; the codes of list 1 must not have
                      // been cleared.
                      codes = sheet->codes();
                  },
                  [&] { dialog->buttonClose->click(); }});
    EXPECT_EQ(modal, dialog);
    EXPECT_EQ(codes, (QStringList{"5253C", "5253B", "", "", "", ""}));
    // The control for the check above: it proves that the coordinates do hit Clear, so the first
    // click had no effect because of the dialog and not because it missed.
    QTest::mouseClick(f.windowHandle(), Qt::LeftButton, {},
                      f.buttonClear->mapTo(&f, f.buttonClear->rect().center()));
    EXPECT_EQ(sheet->codes(), QStringList(6, QString()));  // the same click reaches it afterwards
}

// A state of the lists that stops the command while it is preparing the dialog, with the one
// message it must report.
struct FailureCase {
    const char* name;
    std::vector<StoredList> lists;
    const char* last;
    const char* message;
};

class MyListsFailure : public MyListsTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(MyListsFailure, EndsTheCommandBeforeTheDialogShows) {
    const FailureCase& c = GetParam();
    // Starting with "0" keeps the load at the start out of the way; the value under test is put in
    // directly afterwards.
    MainForm& f = start(c.lists, QStringLiteral("0"));
    f.lists().setCurrent(QString::fromLatin1(c.last));  // as stored, trailing blanks included
    const std::vector<int> heights = sheet->heights();
    const QStringList codes = sheet->codes();
    std::vector<QStringList> before;
    // Includes row 0, so the header of the main table is covered by the comparison too.
    for (int r = 0; r <= sheet->listCount(); ++r) before.push_back(sheet->list(r));

    for (int click = 1; click <= 2; ++click) {
        bool shown = false;
        // A guard against hanging: if the dialog did show, this would run inside its modal loop,
        // note the fact and end it.
        QTimer::singleShot(0, dialog, [&] {
            shown = dialog->isVisible();
            if (shown) dialog->setModalResult(mrCancel);
        });
        QTest::mouseClick(f.buttonMyLists, Qt::LeftButton);
        // When no dialog appears, the timer may still be pending. It has to fire now, while the
        // local it writes to exists.
        QCoreApplication::processEvents();
        EXPECT_FALSE(shown) << "click " << click;
        // Every further click fails the same way while the cause remains.
        EXPECT_EQ(sheet->dialogs->errors(), QStringList(click, QLatin1String(c.message)))
            << "click " << click;
    }
    std::vector<QStringList> after;
    for (int r = 0; r <= sheet->listCount(); ++r) after.push_back(sheet->list(r));
    // The failed command must leave the main table as it was.
    EXPECT_EQ(after, before);
    EXPECT_EQ(f.lists().current(), QLatin1String(c.last));
    EXPECT_EQ(sheet->heights(), heights);
    EXPECT_EQ(sheet->codes(), codes);
    // A failure does not disable the link, which is what allows the second click.
    EXPECT_TRUE(f.buttonMyLists->isEnabled());
}

// In the two height cases list 1 is good and only list 2 is broken, so the failure comes after a
// row has already been copied. A current list of 5 with three lists is refused, whereas -1 is
// treated like 0 in the cases further up.
INSTANTIATE_TEST_SUITE_P(Cases, MyListsFailure,
                         ::testing::Values(FailureCase{"Dive1HeightEmpty",
                                                       {kThree[0], {"Broken", "", {"5253B"}}},
                                                       "0",
                                                       "'' is not a valid integer value."},
                                           FailureCase{"Dive1HeightALetter",
                                                       {kThree[0], {"Broken", "A00000", {}}},
                                                       "0",
                                                       "'A' is not a valid integer value."},
                                           FailureCase{"CurrentListBeyondTheLists", kThree, "5",
                                                       "Grid index out of range."},
                                           FailureCase{"CurrentListNoNumber", kThree, "two",
                                                       "'two' is not a valid integer value."},
                                           FailureCase{"CurrentListTrailingBlank", kThree, "2 ",
                                                       "'2 ' is not a valid integer value."}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MyListsTest, AHeightBoxWithoutAChoiceKeepsTheLaterHeightsThroughTheDialog) {
    MainForm& f = start({kThree[1]}, "1");
    // Dive rows count from 1 here: the box of dive 2 loses its choice, as the second digit below
    // shows.
    f.diveRows[2].heightBox->setItemIndex(-1);
    sheet->dialogs->queueInput(QStringLiteral("Gap"));
    QTest::mouseClick(f.buttonSave, Qt::LeftButton);
    // Saving appended a second list and made it current, so the dialog will start on row 2 and
    // Open will load that list.
    ASSERT_EQ(f.lists().current(), "2");
    QString digits;
    const ModalShowing s = clickMyLists({[&] {
        digits = table()->cell(8, 2);
        dialog->buttonOpen->click();
    }});
    EXPECT_EQ(s.result, mrOk);
    // A box without a choice is stored as 9. Springboard's 333444 becomes 393444, and the digits
    // after the gap keep their places.
    EXPECT_EQ(digits, "393444");
    EXPECT_EQ(sheet->list(2),
              (QStringList{"Gap", "3", "9", "3", "4", "4", "4", "107B", "5253B", "5253C", "", "", ""}));
    // Loading turns the 9 back into -1, so the box is again without a choice.
    EXPECT_EQ(sheet->heights(), (std::vector<int>{3, -1, 3, 4, 4, 4}));
    EXPECT_EQ(sheet->dialogs->errors(), QStringList{});
}

TEST_F(MyListsTest, RememberingAListEndsTheOutOfRangeFailure) {
    // The load at the start has its own trouble with list 5; start() clears those messages, so the
    // next check sees only the command's.
    MainForm& f = start(kThree, "5");
    QTest::mouseClick(f.buttonMyLists, Qt::LeftButton);
    EXPECT_EQ(sheet->dialogs->errors(), QStringList{"Grid index out of range."});
    sheet->dialogs->queueInput(QStringLiteral("Fourth"));
    QTest::mouseClick(f.buttonSave, Qt::LeftButton);
    // Saving adds a list after the existing three and makes it current. The number now names a
    // real row, which removes the cause of the failure.
    ASSERT_EQ(f.lists().current(), "4");
    int current = -1;
    const ModalShowing s = clickMyLists({[&] {
        current = table()->row();
        dialog->buttonClose->click();
    }});
    EXPECT_EQ(s.result, mrCancel);
    // The copy succeeds and the dialog begins on the list just saved.
    EXPECT_EQ(current, 4);
}

}  // namespace
