/*
 * Checks the row heights: how a choice in one row moves the others, how the D.D. cells and the
 * total follow, and how the keyboard walks through the boxes. fillSheet gives the rows the same
 * code and award, so expectRows can work out each D.D. and the total from the heights alone.
 * Choices are made with real key events, since setting an index by program fires no event and
 * leaves the other rows as they are. The walk tests at the end look at the focus instead.
 */
#include <QAbstractItemView>
#include <array>

#include "test_program.h"

namespace {

using Heights = std::array<int, 6>;

// The D.D. of 5253C and its score for the award 5.0 (column 10), in cents, by height index.
QString ddFor(int h) {
    // Index 0 is 10m. An index of -1 means no height is chosen: the D.D. is then empty and the
    // score 0.
    static const char* const dd[] = {"3.0", "2.7", "2.5", "2.3", "2.1"};
    return h < 0 ? QString() : QString::fromLatin1(dd[h]);
}
int centsFor(int h) {
    // D.D. × 5.0 × 3 in whole cents, which keeps the sums exact: 2.7 × 15 = 40.50 gives 4050.
    static const int cents[] = {4500, 4050, 3750, 3450, 3150};
    return h < 0 ? 0 : cents[h];
}
QString money(int cents) {
    return QStringLiteral("%1.%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0'));
}

Heights heightsOf(const TestProgram& sheet) {
    Heights out{};
    // Row r sits at index r - 1, here and in the expected lists below.
    for (int r = 1; r <= 6; ++r) out[r - 1] = sheet.heightBox(r)->itemIndex();
    return out;
}

// The user's choice in the opened list: F4 opens it, the pointer rests on the
// item (keys would choose every height on the way) and Return takes it. The key
// is not released here, so the Enter walk stays out of it.
void choose(platform::DropDownList* box, int index) {
    box->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(box, Qt::Key_F4);
    QAbstractItemView* view = box->view();
    view->setCurrentIndex(view->model()->index(index, 0));
    QTest::keyPress(view, Qt::Key_Return);
}

// Every row on its start height with code 5253C and the award 5.0 picked.
void fillSheet(TestProgram& sheet, const Heights& start) {
    // Heights go in first: set by program they move no other row, so a mixed start stands, and the
    // codes set afterwards are looked up at these heights.
    for (int r = 1; r <= 6; ++r) sheet.heightBox(r)->setItemIndex(start[r - 1]);
    for (int r = 1; r <= 6; ++r) {
        sheet.codeBox(r)->setText(QStringLiteral("5253C"));
        sheet.click(10, r);
    }
}

// Needs a sheet filled by fillSheet with its codes and picks unchanged. The D.D. cells tell
// whether a row was refreshed and not just moved. Six rows on index 3 give 6 × 3450 = 20700 cents,
// a total of 207.00.
void expectRows(const TestProgram& sheet, const Heights& expected) {
    EXPECT_EQ(heightsOf(sheet), expected);
    int cents = 0;
    for (int r = 1; r <= 6; ++r) {
        EXPECT_EQ(sheet.dd(r), ddFor(expected[r - 1])) << "row " << r;
        cents += centsFor(expected[r - 1]);
    }
    EXPECT_EQ(sheet.total(), money(cents));
}

}  // namespace

struct ChoiceCase {
    const char* name;
    Heights start;
    int row;
    int chosen;
    Heights expected;
};
void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class HeightChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(HeightChoice, RowsMovedAndRefreshed) {
    const ChoiceCase& c = GetParam();
    TestProgram sheet;
    ASSERT_TRUE(sheet.activeWindowReached);
    fillSheet(sheet, c.start);
    ASSERT_EQ(sheet.picks().size(), 6u);

    choose(sheet.heightBox(c.row), c.chosen);

    expectRows(sheet, c.expected);
    EXPECT_TRUE(sheet.dialogs->shown.empty());
}

// Index 3 or 4 sets all six rows. Index 0 to 2 sets the chosen row and the rows standing on 3 or
// 4; rows on 0 to 2 or without a choice keep what they have. In LoadedMixedSheet, choosing 2 in
// row 1 turns 0 0 0 0 3 3 into 2 0 0 0 2 2.
INSTANTIATE_TEST_SUITE_P(
    Coupling, HeightChoice,
    ::testing::Values(
        ChoiceCase{"SpringboardMovesAll", {0, 0, 0, 0, 0, 0}, 4, 3, {3, 3, 3, 3, 3, 3}},
        ChoiceCase{"PlatformTakesSpringboardRows", {3, 3, 3, 3, 3, 3}, 2, 1, {1, 1, 1, 1, 1, 1}},
        ChoiceCase{"PlatformKeepsPlatformRows", {1, 1, 1, 1, 1, 1}, 5, 0, {1, 1, 1, 1, 0, 1}},
        ChoiceCase{"LoadedMixedSheet", {0, 0, 0, 0, 3, 3}, 1, 2, {2, 0, 0, 0, 2, 2}},
        ChoiceCase{"PlatformKeepsNoChoice", {-1, -1, -1, -1, -1, -1}, 1, 0, {0, -1, -1, -1, -1, -1}},
        ChoiceCase{"SpringboardFillsNoChoice", {-1, -1, -1, -1, -1, -1}, 1, 3, {3, 3, 3, 3, 3, 3}},
        ChoiceCase{"OneMeterOverEverything", {0, 1, 2, 3, -1, 4}, 3, 4, {4, 4, 4, 4, 4, 4}},
        ChoiceCase{"PlatformOverEverything", {0, 1, -1, 3, 4, 2}, 6, 1, {0, 1, -1, 1, 1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Heights, ArrowKeysApplyTheRuleAtEveryStep) {
    struct Step {
        Qt::Key key;
        Heights expected;
    };
    // Passing through 3 is not undone on the way back. Indexes 1 and 2 move row 1 alone, 3 takes
    // the other rows along, and as they then stand on 3, the last step up to 2 takes them too
    // instead of returning them to 0.
    const Step steps[] = {
        {Qt::Key_Down, {1, 0, 0, 0, 0, 0}}, {Qt::Key_Down, {2, 0, 0, 0, 0, 0}},
        {Qt::Key_Down, {3, 3, 3, 3, 3, 3}}, {Qt::Key_Down, {4, 4, 4, 4, 4, 4}},
        {Qt::Key_Up, {3, 3, 3, 3, 3, 3}},   {Qt::Key_Up, {2, 2, 2, 2, 2, 2}},
    };
    TestProgram sheet;
    ASSERT_TRUE(sheet.activeWindowReached);
    fillSheet(sheet, {0, 0, 0, 0, 0, 0});
    sheet.heightBox(1)->setFocus(Qt::MouseFocusReason);
    int n = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(++n);
        QTest::keyClick(sheet.heightBox(1), s.key);
        expectRows(sheet, s.expected);
    }
}

// The keys move the choice in the open list too, one change per step.
TEST(Heights, ArrowKeysInTheOpenListApplyTheRuleAtEveryStep) {
    TestProgram sheet;
    ASSERT_TRUE(sheet.activeWindowReached);
    fillSheet(sheet, {0, 0, 0, 0, 0, 0});
    platform::DropDownList* box = sheet.heightBox(1);
    box->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(box, Qt::Key_F4);
    ASSERT_TRUE(box->view()->isVisible());
    for (int i = 0; i < 3; ++i) QTest::keyClick(box->view(), Qt::Key_Down);
    // Checked while the list is still open: the moves do not wait for Return.
    expectRows(sheet, {3, 3, 3, 3, 3, 3});
    QTest::keyClick(box->view(), Qt::Key_Up);
    QTest::keyPress(box->view(), Qt::Key_Return);
    expectRows(sheet, {2, 2, 2, 2, 2, 2});
}

TEST(Heights, EveryChoiceRefreshesAllRows) {
    TestProgram sheet;
    ASSERT_TRUE(sheet.activeWindowReached);
    fillSheet(sheet, {0, 0, 0, 0, 0, 0});
    // Moved by the program: no event, the rows still show 10m.
    for (int r = 2; r <= 6; ++r) sheet.heightBox(r)->setItemIndex(1);
    ASSERT_EQ(sheet.dd(2), "3.0");

    choose(sheet.heightBox(1), 2);

    // Rows 2 to 6 keep index 1 but now show its D.D., 2.7, because the choice in row 1 looks them
    // up again. The total is 37.50 + 5 × 40.50 = 240.00.
    expectRows(sheet, {2, 1, 1, 1, 1, 1});
}

TEST(Heights, ErrorInARowStopsTheRefreshWithTheHeightsMoved) {
    TestProgram sheet;
    ASSERT_TRUE(sheet.activeWindowReached);
    fillSheet(sheet, {0, 0, 0, 0, 0, 0});
    sheet.codeBox(3)->setText(QStringLiteral("ERRC"));
    ASSERT_EQ(sheet.cell(10, 3), "30.00");
    const QString total = sheet.total();
    // Five rows at 45.00 and row 3 at 30.00.
    ASSERT_EQ(total, "255.00");

    choose(sheet.heightBox(1), 3);

    // The heights move first, then the rows are refreshed from 1 to 6, then the total is written.
    // Row 3 gets its D.D. text and fails on converting it, so its scores, rows 4 to 6 and the
    // total keep their old values.
    EXPECT_EQ(heightsOf(sheet), (Heights{3, 3, 3, 3, 3, 3}));
    EXPECT_EQ(sheet.dd(1), "2.3");
    EXPECT_EQ(sheet.dd(2), "2.3");
    EXPECT_EQ(sheet.dd(3), "ABC");
    EXPECT_EQ(sheet.cell(10, 3), "30.00");
    for (int r = 4; r <= 6; ++r) EXPECT_EQ(sheet.dd(r), "3.0") << "row " << r;
    EXPECT_EQ(sheet.total(), total);
    EXPECT_EQ(sheet.dialogs->errors(), QStringList{"'ABC' is not a valid floating point value."});
}

struct WalkCase {
    const char* name;
    const char* from;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* to;
};
void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

class EnterWalk : public ::testing::TestWithParam<WalkCase> {};

TEST_P(EnterWalk, FocusMove) {
    const WalkCase& c = GetParam();
    TestProgram sheet;
    ASSERT_TRUE(sheet.activeWindowReached);
    const char* codes[] = {"5253C", "105A", "107B", "6243D", "5A3A", "1C1-"};
    for (int r = 1; r <= 6; ++r) sheet.codeBox(r)->setText(QString::fromLatin1(codes[r - 1]));
    auto* from = sheet.form->findChild<QWidget*>(QString::fromLatin1(c.from));
    auto* to = sheet.form->findChild<QWidget*>(QString::fromLatin1(c.to));
    ASSERT_TRUE(from && to);
    // A code box entered by keyboard has its whole text selected.
    from->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), from);
    // Read back from the box rather than from codes, as a change pass may have rewritten a sign
    // such as the one in row 6.
    const QString fromText =
        qobject_cast<platform::EditBox*>(from) ? static_cast<platform::EditBox*>(from)->text() : QString();

    QTest::keyClick(from, c.key, c.modifiers);

    EXPECT_EQ(QApplication::focusWidget(), to);
    if (auto* box = qobject_cast<platform::EditBox*>(from)) {
        // With the whole text selected, a key taken as input would have replaced it.
        EXPECT_EQ(box->text(), fromText);
    }
    if (auto* box = qobject_cast<platform::EditBox*>(to); box && to != from) {
        EXPECT_EQ(box->selectedText(), box->text());
        EXPECT_EQ(box->selectionStart(), 0);
    }
    if (auto* box = qobject_cast<platform::DropDownList*>(to)) {
        EXPECT_FALSE(box->view()->isVisible());
    }
    for (int r = 1; r <= 6; ++r) EXPECT_EQ(sheet.heightBox(r)->itemIndex(), 0);
}

// Enter goes from a row's height box to its code box, then to the next row's height box, and stays
// in the last code box. Shift and Ctrl make no difference, and the keypad key has its own Qt code,
// Key_Enter. Escape and F2 leave the focus where it is.
INSTANTIATE_TEST_SUITE_P(
    Keys, EnterWalk,
    ::testing::Values(WalkCase{"Height1", "Height1", Qt::Key_Return, {}, "Code1"},
                      WalkCase{"Code1", "Code1", Qt::Key_Return, {}, "Height2"},
                      WalkCase{"Height2", "Height2", Qt::Key_Return, {}, "Code2"},
                      WalkCase{"Code2", "Code2", Qt::Key_Return, {}, "Height3"},
                      WalkCase{"Height3", "Height3", Qt::Key_Return, {}, "Code3"},
                      WalkCase{"Code3", "Code3", Qt::Key_Return, {}, "Height4"},
                      WalkCase{"Height4", "Height4", Qt::Key_Return, {}, "Code4"},
                      WalkCase{"Code4", "Code4", Qt::Key_Return, {}, "Height5"},
                      WalkCase{"Height5", "Height5", Qt::Key_Return, {}, "Code5"},
                      WalkCase{"Code5", "Code5", Qt::Key_Return, {}, "Height6"},
                      WalkCase{"Height6", "Height6", Qt::Key_Return, {}, "Code6"},
                      WalkCase{"Code6Stays", "Code6", Qt::Key_Return, {}, "Code6"},
                      WalkCase{"ShiftEnter", "Height3", Qt::Key_Return, Qt::ShiftModifier, "Code3"},
                      WalkCase{"CtrlEnter", "Code2", Qt::Key_Return, Qt::ControlModifier, "Height3"},
                      WalkCase{"KeypadEnter", "Code4", Qt::Key_Enter, Qt::KeypadModifier, "Height5"},
                      WalkCase{"EscapeInCodeBox", "Code3", Qt::Key_Escape, {}, "Code3"},
                      WalkCase{"F2InHeightBox", "Height3", Qt::Key_F2, {}, "Height3"},
                      WalkCase{"EscapeInHeightBox", "Height5", Qt::Key_Escape, {}, "Height5"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Heights, EnterReleasedAfterItClosedTheOpenList) {
    TestProgram sheet;
    ASSERT_TRUE(sheet.activeWindowReached);
    sheet.codeBox(2)->setText(QStringLiteral("105A"));
    platform::DropDownList* box = sheet.heightBox(2);
    box->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(box, Qt::Key_F4);
    ASSERT_TRUE(box->view()->isVisible());

    QTest::keyPress(box->view(), Qt::Key_Return);
    EXPECT_FALSE(box->view()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), box);
    // The press went to the list and closed it, so the release reaches the box. It is the release
    // that walks on to the code box.
    QTest::keyRelease(box, Qt::Key_Return);

    EXPECT_EQ(QApplication::focusWidget(), sheet.codeBox(2));
    EXPECT_EQ(sheet.codeBox(2)->selectedText(), "105A");
}

TEST(Heights, TabPassesTheHeightBoxesBy) {
    TestProgram sheet;
    ASSERT_TRUE(sheet.activeWindowReached);
    sheet.codeBox(1)->setFocus(Qt::TabFocusReason);
    // Row 1 comes last because Tab wraps round after row 6.
    for (int r : {2, 3, 4, 5, 6, 1}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), sheet.codeBox(r)) << "to row " << r;
    }
}
