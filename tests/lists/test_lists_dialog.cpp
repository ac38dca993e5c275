// The lists dialog on its own: its description, the header row, Delete, Rename,
// the double-click, the dialog keys and the first showing.
#include "lists/lists_dialog.h"

#include "modal_steps.h"
#include "test_support.h"

#include <QApplication>
#include <QTest>
#include <memory>
#include <optional>

// Drives a ListsDialog with a bare platform::Form as the main form, so no stored lists or main
// window commands take part. A test fills the table with fill(), passes show() a row of steps that
// run while the dialog is modal, and afterwards checks the result, the table and the scripted
// message boxes. What exists only during the showing, such as focus, geometry or the current row,
// is copied into locals by a step and compared later. One of the steps has to end the showing. The
// parameterized suites derive from the same fixture, so every case starts with a new dialog.
// PrintTo makes googletest print a QString as quoted text in its failure messages.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

using platform::mrCancel;
using platform::mrNo;
using platform::mrOk;

namespace {

// Every column of a list row distinct, the hidden heights included.
QStringList listRow(const QString& name) {
    QStringList row{name, QStringLiteral("Platform")};
    // For "B" the row becomes B, Platform, B1 to B6 and B-heights: nine cells, the number that
    // fill() and row() loop over.
    for (int k = 1; k <= 6; ++k) row << name + QString::number(k);
    row << name + QStringLiteral("-heights");
    return row;
}

class ListsDialogTest : public ::testing::Test {
protected:
    // The main form is registered and shown before any dialog is displayed, because the dialog's
    // first position is measured against it.
    void SetUp() override {
        main = std::make_unique<platform::Form>();
        platform::Application::instance().setMainForm(main.get());
        // Without a frame the form sits exactly at the geometry set next, and the placement test
        // calculates with those numbers.
        main->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        main->setGeometry(300, 200, 765, 220);
        main->showForm();
        dialog = std::make_unique<ListsDialog>();
    }

    platform::StringGrid* table() const { return dialog->listsGrid; }

    // Row 0 is the header, so list r goes into row r and comes from names[r - 1]; two names give a
    // row count of 3. The count is raised first so that the rows exist when they are written and
    // when the current row is set.
    void fill(const QStringList& names, int current) {
        table()->setRowCount(static_cast<int>(names.size()) + 1);
        for (int r = 1; r <= names.size(); ++r) {
            const QStringList row = listRow(names[r - 1]);
            for (int c = 0; c < 9; ++c) table()->setCell(c, r, row[c]);
        }
        table()->setRow(current);
    }
    // Does not compare r with the row count, which lets a test read a row that has already been
    // dropped from view.
    QStringList row(int r) const {
        QStringList out;
        for (int c = 0; c < 9; ++c) out << table()->cell(c, r);
        return out;
    }
    // Stops at the row count, so texts left behind in dropped rows do not appear here. The header
    // is skipped.
    QStringList names() const {
        QStringList out;
        for (int r = 1; r < table()->rowCount(); ++r) out << table()->cell(0, r);
        return out;
    }
    ModalShowing show(std::vector<ModalStep> steps) { return showModalWith(*dialog, std::move(steps)); }
    // Only builds the step; the click happens when the showing reaches it. It captures the
    // fixture, which outlives the showing.
    ModalStep closeStep() {
        return [this] { QTest::mouseClick(dialog->buttonClose, Qt::LeftButton); };
    }

    // Members are destroyed in reverse order: the dialog goes first, then the main form, and the
    // scripted boxes last.
    ScopedDialogs boxes;
    std::unique_ptr<platform::Form> main;
    std::unique_ptr<ListsDialog> dialog;
};

TEST_F(ListsDialogTest, HeaderRowAndColumnsAtCreation) {
    EXPECT_EQ(row(0), (QStringList{" Name", "Height", "  #1", "  #2", "  #3", "  #4", "  #5", "  #6", ""}));
    std::vector<int> widths;
    for (int c = 0; c < table()->colCount(); ++c) widths.push_back(table()->colWidth(c));
    // Width 0 hides the ninth column. It still holds text, the height digits that travel with a
    // list when rows move.
    EXPECT_EQ(widths, (std::vector<int>{160, 50, 40, 40, 40, 40, 40, 40, 0}));
    // A new table already has one blank row under the header, so a row count of 2 can mean no list
    // as well as one list.
    EXPECT_EQ(table()->rowCount(), 2);
    EXPECT_EQ(table()->fixedRows(), 1);
    EXPECT_EQ(table()->fixedCols(), 0);
    EXPECT_EQ(table()->defaultRowHeight(), 16);
    EXPECT_TRUE(table()->rowSelect());
    EXPECT_EQ(table()->row(), 1);
    EXPECT_EQ(row(1), QStringList(9, QString()));
    EXPECT_FALSE(dialog->isVisible());
}

// One button as it stands on the panel. A result of 0 does not mean that a click leaves the dialog
// open: Close has 0 here, yet clicking it ends a showing with mrCancel, so that result does not
// come from this value.
struct ButtonCase {
    const char* name;
    const char* caption;
    int left;
    int result;
    bool cancel;
};

class ListsDialogButton : public ListsDialogTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ListsDialogButton, AsDescribed) {
    const ButtonCase& c = GetParam();
    auto* b = dialog->findChild<platform::BitButton*>(QLatin1String(c.name));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->parentWidget(), dialog->panelButtons);
    EXPECT_EQ(b->text(), QLatin1String(c.caption));
    // The left edges are 112 apart (24, 136, 248, 360), which leaves 37 pixels between buttons 75
    // wide.
    EXPECT_EQ(b->geometry(), QRect(c.left, 8, 75, 25));
    EXPECT_EQ(b->modalResultValue(), c.result);
    // The cancel button is the one Esc presses. Here that is Delete and not Close, which the key
    // cases below depend on.
    EXPECT_EQ(b->cancel(), c.cancel);
    // With no default button, Enter pressed in the table has nothing to trigger.
    EXPECT_FALSE(b->isDefault());
    EXPECT_FALSE(b->autoDefault());
}

// The last argument turns the case's name into the test's suffix, so names have to be unique and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Buttons, ListsDialogButton,
                         ::testing::Values(ButtonCase{"ButtonOpen", "Open", 24, mrOk, false},
                                           ButtonCase{"ButtonRename", "Rename", 136, 0, false},
                                           ButtonCase{"ButtonDelete", "Delete", 248, 0, true},
                                           ButtonCase{"ButtonClose", "&Close", 360, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListsDialogTest, WindowAndLayoutFollowTheClientArea) {
    EXPECT_EQ(dialog->caption(), "MyDiveLists");
    EXPECT_EQ(dialog->windowTitle(), "MyDiveLists");
    const Qt::WindowFlags flags = dialog->windowFlags();
    // Qt::Tool shares bits with other window types, so the type is compared as a whole under the
    // mask and not tested as a single flag.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_FALSE(flags & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowSystemMenuHint));
    // Filled by reference from the steps and checked once the dialog has closed.
    QSize outer, client;
    QRect panel1, panel2, grid, resizedPanel1, resizedGrid, resizedClose;
    fill({"A"}, 1);
    show({[&] {
              outer = dialog->frameGeometry().size();
              client = dialog->size();
              panel1 = dialog->panelButtons->geometry();
              panel2 = dialog->panelTable->geometry();
              grid = table()->geometry();
              // Resizing is the last act of this step; the new geometry is read in the following
              // one.
              dialog->resize(client.width() + 100, client.height() + 50);
          },
          [&] {
              resizedPanel1 = dialog->panelButtons->geometry();
              resizedGrid = table()->geometry();
              resizedClose = dialog->buttonClose->geometry();
              dialog->buttonClose->click();
          }});
    // Only the outer size is a fixed number. The client size depends on the frame, so the checks
    // below are relative to the measured one.
    EXPECT_EQ(outer, QSize(478, 290));
    EXPECT_EQ(panel1, QRect(0, client.height() - 40, client.width(), 40));
    EXPECT_EQ(panel2, QRect(0, 0, client.width(), client.height() - 40));
    EXPECT_EQ(grid, QRect(QPoint(0, 0), panel2.size()));
    EXPECT_EQ(resizedPanel1, QRect(0, client.height() + 50 - 40, client.width() + 100, 40));
    // The table takes what the button panel leaves: 50 more in height for the window, less the 40
    // of the panel, is 10 more than the old client height.
    EXPECT_EQ(resizedGrid.size(), QSize(client.width() + 100, client.height() + 10));
    // The buttons keep their place when the panel grows wider.
    EXPECT_EQ(resizedClose, QRect(360, 8, 75, 25));
}

// Rows are counted from 1, as in the table. The current row afterwards is the same number, unless
// the last row was deleted and the one above takes over.
struct DeleteCase {
    const char* name;
    QStringList lists;
    int current;
    int deletes;
    QStringList after;  // the lists in the table afterwards
    int currentAfter;
    int result;  // Close ends the showing unless a Delete did
};

class ListsDialogDelete : public ListsDialogTest, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(ListsDialogDelete, MovesTheLaterListsUp) {
    const DeleteCase& c = GetParam();
    fill(c.lists, c.current);
    std::vector<ModalStep> steps;
    for (int i = 0; i < c.deletes; ++i)
        steps.push_back([this] { QTest::mouseClick(dialog->buttonDelete, Qt::LeftButton); });
    // Stays -1 if a Delete ends the showing, since the closing step then does not run.
    int currentBeforeClose = -1;
    steps.push_back([&] {
        currentBeforeClose = table()->row();
        QTest::mouseClick(dialog->buttonClose, Qt::LeftButton);
    });
    const ModalShowing s = show(steps);
    EXPECT_EQ(s.result, c.result);
    // mrNo means that Delete was pressed on the only list and ended the showing itself, which
    // leaves exactly the closing step unused.
    if (c.result == mrNo) {
        // The only list: row count 2, row 1 keeps the deleted list's texts.
        EXPECT_EQ(s.stepsLeft, 1u);
        EXPECT_EQ(table()->rowCount(), 2);
    } else {
        EXPECT_EQ(currentBeforeClose, c.currentAfter);
    }
    EXPECT_EQ(names(), c.after);
    // Compares whole rows, so a move that forgot the codes or the hidden heights would fail even
    // with the names right.
    for (int r = 1; r <= c.after.size(); ++r) EXPECT_EQ(row(r), listRow(c.after[r - 1])) << "row " << r;
    EXPECT_EQ(table()->row(), c.currentAfter);
    // Deleting asks no question; a confirmation box would be recorded here.
    EXPECT_EQ(boxes->shown.size(), 0u);
}

// OneAfterAnother starts on B of A, B, C. The first Delete moves C into row 2, the second removes
// C as the last row and makes row 1 current, and the third meets the only list: the result is mrNo
// and A's texts stay.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListsDialogDelete,
    ::testing::Values(DeleteCase{"Row2Of4", {"A", "B", "C", "D"}, 2, 1, {"A", "C", "D"}, 2, mrCancel},
                      DeleteCase{"Row3Of3", {"A", "B", "C"}, 3, 1, {"A", "B"}, 2, mrCancel},
                      DeleteCase{"Row1Of3", {"A", "B", "C"}, 1, 1, {"B", "C"}, 1, mrCancel},
                      DeleteCase{"OnlyList", {"A"}, 1, 1, {"A"}, 1, mrNo},
                      DeleteCase{"OneAfterAnother", {"A", "B", "C"}, 2, 3, {"A"}, 1, mrNo}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListsDialogTest, LoweredRowsKeepTheirTexts) {
    fill({"A", "B", "C"}, 1);
    show({[&] { dialog->buttonDelete->click(); }, closeStep()});
    // Filling gave 4 rows and the Delete lowers that to 3, so row 3 is now the first one past the
    // end. C was copied up to row 2, and its old cells were not cleared.
    EXPECT_EQ(table()->rowCount(), 3);
    EXPECT_EQ(row(3), listRow("C"));  // dropped from view, shown again when the count grows
}

struct RenameCase {
    const char* name;
    std::optional<QString> answer;  // nullopt: Cancel
    QString expected;
};

class ListsDialogRename : public ListsDialogTest, public ::testing::WithParamInterface<RenameCase> {};

TEST_P(ListsDialogRename, StoresANonBlankAnswer) {
    const RenameCase& c = GetParam();
    fill({"First", "Second", "Third"}, 2);
    // Queued before the showing, because the click on Rename asks for the answer at once.
    boxes->queueInput(c.answer);
    // Renaming must not end the showing; this is read in the step after the click.
    bool stillShowing = false;
    const ModalShowing s = show({[&] { QTest::mouseClick(dialog->buttonRename, Qt::LeftButton); },
                                 [&] {
                                     stillShowing = dialog->isVisible();
                                     dialog->buttonClose->click();
                                 }});
    EXPECT_EQ(s.result, mrCancel);
    EXPECT_TRUE(stillShowing);
    ASSERT_EQ(boxes->shown.size(), 1u);
    EXPECT_EQ(boxes->shown[0].kind, platform::ScriptedDialogs::Shown::Input);
    EXPECT_EQ(boxes->shown[0].caption, "New Dive List Name");
    EXPECT_EQ(boxes->shown[0].text, "Please enter a new name for this list");
    // The box is offered with the name in the current row, row 2.
    EXPECT_EQ(boxes->shown[0].defaultText, "Second");
    EXPECT_EQ(names(), (QStringList{"First", c.expected, "Third"}));
    // Only column 0 may change; codes and heights remain those of "Second".
    QStringList renamed = listRow("Second");
    renamed[0] = c.expected;
    EXPECT_EQ(row(2), renamed);
}

// An answer made up only of blanks and control characters counts as empty and leaves the name
// alone. Any other is stored as typed, outer blanks included, and is not compared with the other
// names: DuplicateAccepted ends with two lists called "Third".
INSTANTIATE_TEST_SUITE_P(Cases, ListsDialogRename,
                         ::testing::Values(RenameCase{"NewName", "Finals", "Finals"},
                                           RenameCase{"BlanksKept", "  Finals 3m ", "  Finals 3m "},
                                           RenameCase{"BlanksOnly", "   ", "Second"},
                                           RenameCase{"ControlCharactersOnly", "\t \r", "Second"},
                                           RenameCase{"Empty", "", "Second"},
                                           RenameCase{"Cancel", std::nullopt, "Second"},
                                           RenameCase{"DuplicateAccepted", "Third", "Third"}),
                         [](const auto& info) { return std::string(info.param.name); });

enum class Where { ListRow3, HeaderRow, BelowTheRows, RightOfTheColumns };

struct DoubleClickCase {
    const char* name;
    Where where;
    int currentAfter;
};

class ListsDialogDoubleClick : public ListsDialogTest,
                               public ::testing::WithParamInterface<DoubleClickCase> {};

TEST_P(ListsDialogDoubleClick, OpensTheListInTheCurrentRow) {
    const DoubleClickCase& c = GetParam();
    // Row 2 is current beforehand, so a click that selects row 3 can be told from one that selects
    // nothing.
    fill({"A", "B", "C"}, 2);
    const ModalShowing s = show({[&] {
        QPoint at;
        switch (c.where) {
            case Where::ListRow3:
                at = table()->cellRect(1, 3).center();
                break;
            case Where::HeaderRow:
                at = table()->cellRect(0, 0).center();
                break;
            case Where::BelowTheRows:
                // Four rows of about 16 pixels end well above this point near the table's lower
                // edge.
                at = QPoint(40, table()->height() - 10);
                break;
            case Where::RightOfTheColumns:
                // The columns take 160 + 50 + 6 x 40 = 450 pixels; the point lies in the strip to
                // their right, level with list 1. That list must not become current.
                at = QPoint(table()->width() - 6, table()->cellRect(0, 1).center().y());
                break;
        }
        // As the window system delivers it: the second press comes with the double-click.
        QTest::mousePress(table(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(table(), Qt::LeftButton, {}, at);
        QTest::mousePress(table(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(table(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(table(), Qt::LeftButton, {}, at);
    }});
    // Wherever the double-click lands, it opens the current row. Only a click on a list row
    // changes which row that is.
    EXPECT_EQ(s.result, mrOk);
    EXPECT_EQ(table()->row(), c.currentAfter);
    EXPECT_EQ(names(), (QStringList{"A", "B", "C"}));
    EXPECT_FALSE(table()->autoRepeating());  // the release after the double-click still reached the table
}

// OnAListRow is the one case that moves the current row, from 2 to 3; the others open list 2.
INSTANTIATE_TEST_SUITE_P(Cases, ListsDialogDoubleClick,
                         ::testing::Values(DoubleClickCase{"OnAListRow", Where::ListRow3, 3},
                                           DoubleClickCase{"OnTheHeaderRow", Where::HeaderRow, 2},
                                           DoubleClickCase{"BelowTheLastRow", Where::BelowTheRows, 2},
                                           DoubleClickCase{"RightOfTheLastColumn", Where::RightOfTheColumns,
                                                           2}),
                         [](const auto& info) { return std::string(info.param.name); });

// A result of 99 stands for a dialog that none of the keys ended; the test sets it itself in its
// last step.
struct KeyCase {
    const char* name;
    QStringList lists;
    std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;  // pressed in the table, one message each
    int result;
    QStringList after;
};

class ListsDialogKeys : public ListsDialogTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ListsDialogKeys, InTheTable) {
    const KeyCase& c = GetParam();
    fill(c.lists, 1);
    // At its first showing the dialog gives the focus to Open, so the table has to be focused
    // before keys are sent.
    std::vector<ModalStep> steps{[this] { table()->setFocus(Qt::MouseFocusReason); }};
    for (auto [key, modifiers] : c.keys) {
        // The init captures copy key and modifiers into the step. It runs after this loop has
        // finished, and C++17 does not allow structured bindings to be captured by name.
        steps.push_back([this, key = key, modifiers = modifiers] {
            // A failing ASSERT leaves only this lambda, so the key is not sent but the test goes
            // on.
            ASSERT_EQ(focusedControl(), table());
            QTest::keyClick(focusedControl(), key, modifiers);
        });
    }
    steps.push_back([this] {
        // Ends a dialog that is still open, which would otherwise keep the showing waiting.
        if (dialog->isVisible()) dialog->setModalResult(99);
    });
    const ModalShowing s = show(steps);
    EXPECT_EQ(s.result, c.result);
    EXPECT_EQ(names(), c.after);
}

// Esc acts as Delete: in EscTwiceOnTwoLists the first removes A, and the second meets B as the
// only list and ends with mrNo, B still in its row. C closes from the table with or without Alt,
// while O and D have no such effect.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListsDialogKeys,
    ::testing::Values(
        KeyCase{"EscDeletesTheCurrentList", {"A", "B"}, {{Qt::Key_Escape, {}}}, 99, {"B"}},
        KeyCase{"EscOnTheLastListEnds", {"A"}, {{Qt::Key_Escape, {}}}, mrNo, {"A"}},
        KeyCase{"EscTwiceOnTwoLists", {"A", "B"}, {{Qt::Key_Escape, {}}, {Qt::Key_Escape, {}}}, mrNo, {"B"}},
        KeyCase{"CCloses", {"A", "B"}, {{Qt::Key_C, {}}}, mrCancel, {"A", "B"}},
        KeyCase{"AltCCloses", {"A", "B"}, {{Qt::Key_C, Qt::AltModifier}}, mrCancel, {"A", "B"}},
        KeyCase{"EnterDoesNothing", {"A", "B"}, {{Qt::Key_Return, {}}}, 99, {"A", "B"}},
        KeyCase{"DownThenEnterDoesNothing",
                {"A", "B"},
                {{Qt::Key_Down, {}}, {Qt::Key_Return, {}}},
                99,
                {"A", "B"}},
        KeyCase{"OtherLettersDoNothing", {"A", "B"}, {{Qt::Key_O, {}}, {Qt::Key_D, {}}}, 99, {"A", "B"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListsDialogTest, EnterAtTheFirstShowingOpens) {
    fill({"A", "B"}, 1);
    QWidget* focus = nullptr;
    const ModalShowing s = show({[&] {
        // No step sets the focus here, so this is the dialog's own choice for a first showing.
        focus = focusedControl();
        // Enter reaches the focused Open button and presses it; with the focus in the table the
        // same key does nothing.
        QTest::keyClick(focusedControl(), Qt::Key_Return);
    }});
    EXPECT_EQ(focus, dialog->buttonOpen);
    EXPECT_EQ(s.result, mrOk);
}

TEST_F(ListsDialogTest, TabWalksOpenRenameDeleteCloseThenTheTable) {
    fill({"A"}, 1);
    QStringList walk;
    show({[&] {
        walk << focusedControl()->objectName();
        // There are five stops, so the fifth Tab comes back to where the walk began.
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(focusedControl(), Qt::Key_Tab);
            walk << focusedControl()->objectName();
        }
        dialog->setModalResult(mrCancel);
    }});
    EXPECT_EQ(walk, (QStringList{"ButtonOpen", "ButtonRename", "ButtonDelete", "ButtonClose", "ListsGrid",
                                 "ButtonOpen"}));
}

TEST_F(ListsDialogTest, FocusAndPlaceCarryOverToTheNextShowing) {
    fill({"A", "B"}, 1);
    QPoint first;
    show({[&] {
        first = dialog->pos();
        table()->setFocus(Qt::MouseFocusReason);
        // A place that centring would not produce, so that the next showing can prove it was
        // remembered.
        dialog->move(20, 30);
        QTest::keyClick(focusedControl(), Qt::Key_C);
    }});
    // Centred on the main form: (765 - 478) / 2 gives 143 to the right and (220 - 290) / 2 gives
    // 35 upwards, from the form's corner at 300, 200.
    EXPECT_EQ(first, QPoint(300 + 143, 200 - 35));
    // With the main form moved, a dialog centred afresh would not appear at 20, 30.
    main->move(0, 0);
    QWidget* focus = nullptr;
    QPoint second;
    const ModalShowing s = show({[&] {
                                     focus = focusedControl();
                                     second = dialog->pos();
                                     // The focus is still in the table, so Enter does not open the
                                     // list and the next step finds a dialog to close.
                                     QTest::keyClick(focusedControl(), Qt::Key_Return);
                                 },
                                 [&] { QTest::keyClick(focusedControl(), Qt::Key_C); }});
    EXPECT_EQ(focus, table());
    EXPECT_EQ(second, QPoint(20, 30));
    EXPECT_EQ(s.result, mrCancel);
    // Shows that the closing step ran, and so that Enter had not ended the showing.
    EXPECT_EQ(s.stepsLeft, 0u);
}

}  // namespace
