/*
 * Plays mouse, key and wheel input on the score grid and checks the current cell, the picked
 * cells, the total and the drawn colours. Arriving at an award cell, by a click or by a move,
 * toggles its pick, and a new pick replaces an earlier one in the same row. The total adds up the
 * scores of the picked cells. Drawing keeps the two states apart: the fill shows the pick, the
 * text colour shows the current cell.
 */
#include <vector>

#include "test_program.h"

namespace {

// One step of input; the kind decides which fields count. Clicks use the first of the cells, a
// drag uses them all as its path, Key uses key and modifiers, and Wheel uses notches, where a
// negative number moves down.
struct Act {
    enum Kind { Click, RightClick, DoubleClick, Drag, Key, Wheel } kind;
    std::vector<Cell> cells;
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers = {};
    int notches = 0;
};

Act click(int c, int r) { return {Act::Click, {{c, r}}}; }
Act rightClick(int c, int r) { return {Act::RightClick, {{c, r}}}; }
Act doubleClick(int c, int r) { return {Act::DoubleClick, {{c, r}}}; }
Act drag(std::vector<Cell> path) { return {Act::Drag, std::move(path)}; }
Act key(Qt::Key k, Qt::KeyboardModifiers m = {}) { return {Act::Key, {}, k, m}; }
// Act is filled by position, so the unused key and modifiers must be given to reach notches.
// Reordering the fields of Act would break these builders.
Act wheel(int notches) { return {Act::Wheel, {}, Qt::Key_unknown, {}, notches}; }

void perform(const TestProgram& sheet, const Act& a) {
    switch (a.kind) {
        case Act::Click:
            sheet.click(a.cells[0].first, a.cells[0].second);
            break;
        case Act::RightClick:
            sheet.click(a.cells[0].first, a.cells[0].second, Qt::RightButton);
            break;
        case Act::DoubleClick:
            sheet.doubleClick(a.cells[0].first, a.cells[0].second);
            break;
        case Act::Drag:
            sheet.drag(a.cells);
            break;
        case Act::Key: {
            // Keys go where the keyboard focus is.
            QWidget* target = QApplication::focusWidget();
            // No widget has the focus while the window is inactive, which is why the picking test
            // first asserts activeWindowReached. A failure here leaves this function only; the
            // test goes on with its next act.
            ASSERT_NE(target, nullptr);
            QTest::keyClick(target, a.key, a.modifiers);
            break;
        }
        case Act::Wheel:
            sheet.wheel(a.notches);
            break;
    }
}

QColor pixel(const QImage& image, QPoint p) { return image.pixelColor(p); }

// Text pixels: blue text blends towards (0, 0, 255), black text towards black.
int countPixels(const QImage& image, const QRect& rect, bool blue) {
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The green limit keeps the aqua fill, and black text blending into it, from counting
            // as blue: (0, 170, 170) has enough blue but too much green. Pixels halfway between
            // text and fill, such as (128, 128, 255), count as neither kind, so the counts cover
            // the core of the strokes.
            const bool isBlue = c.blue() > 150 && c.red() < 80 && c.green() < 120;
            const bool isDark = c.red() < 80 && c.green() < 80 && c.blue() < 80;
            if (blue ? isBlue : isDark) ++n;
        }
    return n;
}

// The fill of a cell where no text can reach: its top row and its left column.
void expectFill(const QImage& image, int col, int row, QColor colour) {
    const QRect r = cellBox(col, row);
    EXPECT_EQ(pixel(image, {r.center().x(), r.top() + 1}), colour) << "cell " << col << "," << row;
    EXPECT_EQ(pixel(image, {r.left(), r.bottom()}), colour) << "cell " << col << "," << row;
}

const QColor kAqua(0, 255, 255), kWhite(255, 255, 255), kLime(0, 255, 0);

}  // namespace

struct GridCase {
    const char* name;
    std::vector<Act> acts;
    Cell current;
    std::set<Cell> picks;
    const char* total;
};
void PrintTo(const GridCase& c, std::ostream* os) { *os << c.name; }

class Picking : public ::testing::TestWithParam<GridCase> {};

// Every row holds 5253C at 10m (D.D. 3.0), so column c scores 4.5 × c.
TEST_P(Picking, CurrentCellPicksAndTotal) {
    const GridCase& c = GetParam();
    TestProgram sheet;
    ASSERT_TRUE(sheet.activeWindowReached);
    for (int r = 1; r <= 6; ++r) sheet.codeBox(r)->setText(QStringLiteral("5253C"));
    // Column 7 is the award 3.5, so 3.5 × 3.0 × 3 = 31.50. A wrong D.D. or height stops the test
    // here, before the acts can blur the cause.
    ASSERT_EQ(sheet.cell(7, 2), "31.50");

    for (const Act& a : c.acts) perform(sheet, a);

    EXPECT_EQ(sheet.current(), c.current);
    EXPECT_EQ(sheet.picks(), c.picks);
    EXPECT_EQ(sheet.total(), c.total);
    EXPECT_EQ(QApplication::focusWidget(), sheet.grid());
    EXPECT_TRUE(sheet.dialogs->shown.empty());
}

// Cell 4,1 is current from the start but not picked, so a click on it picks it. Input that is
// refused or cannot move, such as a click on a label or Left from column 4, must not toggle the
// pick under the current cell. A drag arrives at one cell after another: along a row only the last
// pick remains, down a column each row keeps its own. The wheel can also unpick: with 9,4 and 9,3
// picked, one notch down from 9,3 arrives at 9,4 and clears it, leaving 40.50.
INSTANTIATE_TEST_SUITE_P(
    Causes, Picking,
    ::testing::Values(
        GridCase{"ClickPicks", {click(7, 2)}, {7, 2}, {{7, 2}}, "31.50"},
        GridCase{"ClickOnTheFirstCurrentCellPicksIt", {click(4, 1)}, {4, 1}, {{4, 1}}, "18.00"},
        GridCase{"SecondClickUnpicks", {click(7, 2), click(7, 2)}, {7, 2}, {}, "0.00"},
        GridCase{"OnePickPerRow", {click(7, 2), click(9, 2)}, {9, 2}, {{9, 2}}, "40.50"},
        GridCase{"PicksInTwoRows", {click(7, 2), click(9, 3)}, {9, 3}, {{7, 2}, {9, 3}}, "72.00"},
        GridCase{"DoubleClickTogglesOnce", {doubleClick(7, 2)}, {7, 2}, {{7, 2}}, "31.50"},
        GridCase{"DoubleClickOnThePickUnpicks", {click(7, 2), doubleClick(7, 2)}, {7, 2}, {}, "0.00"},
        GridCase{"ClickOnRowLabel", {click(6, 2), click(0, 3)}, {6, 2}, {{6, 2}}, "27.00"},
        GridCase{"ClickOnDDCell", {click(6, 2), click(3, 3)}, {6, 2}, {{6, 2}}, "27.00"},
        GridCase{"ClickOnHeader", {click(6, 2), click(8, 0)}, {6, 2}, {{6, 2}}, "27.00"},
        GridCase{"RightClick", {click(6, 2), rightClick(8, 3)}, {6, 2}, {{6, 2}}, "27.00"},
        GridCase{"HeaderClickOnlyTakesFocus", {click(8, 0)}, {4, 1}, {}, "0.00"},
        GridCase{"DragAlongRow", {drag({{5, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 1}})}, {9, 1}, {{9, 1}}, "40.50"},
        GridCase{"DragDownColumn",
                 {drag({{5, 1}, {5, 2}, {5, 3}, {5, 4}})},
                 {5, 4},
                 {{5, 1}, {5, 2}, {5, 3}, {5, 4}},
                 "90.00"},
        GridCase{"DragFromDDCell", {drag({{3, 2}, {4, 2}})}, {4, 2}, {{4, 2}}, "18.00"},
        GridCase{"Right", {click(7, 2), key(Qt::Key_Right)}, {8, 2}, {{8, 2}}, "36.00"},
        GridCase{"ShiftRightAsRight",
                 {click(7, 2), key(Qt::Key_Right, Qt::ShiftModifier)},
                 {8, 2},
                 {{8, 2}},
                 "36.00"},
        GridCase{"LeftFromColumn4", {click(4, 3), key(Qt::Key_Left)}, {4, 3}, {{4, 3}}, "18.00"},
        GridCase{"Home", {click(6, 2), key(Qt::Key_Home)}, {6, 2}, {{6, 2}}, "27.00"},
        GridCase{"UpFromRow1", {click(5, 1), key(Qt::Key_Up)}, {5, 1}, {{5, 1}}, "22.50"},
        GridCase{"DownFromRow6", {click(5, 6), key(Qt::Key_Down)}, {5, 6}, {{5, 6}}, "22.50"},
        GridCase{"Down", {click(9, 3), key(Qt::Key_Down)}, {9, 4}, {{9, 3}, {9, 4}}, "81.00"},
        GridCase{"PageDownFromRow1", {click(7, 1), key(Qt::Key_PageDown)}, {7, 6}, {{7, 1}, {7, 6}}, "63.00"},
        GridCase{"PageUpFromRow6", {click(7, 6), key(Qt::Key_PageUp)}, {7, 1}, {{7, 1}, {7, 6}}, "63.00"},
        GridCase{"End", {click(5, 2), key(Qt::Key_End)}, {20, 2}, {{20, 2}}, "90.00"},
        GridCase{
            "CtrlHome", {click(5, 2), key(Qt::Key_Home, Qt::ControlModifier)}, {5, 2}, {{5, 2}}, "22.50"},
        GridCase{"CtrlEnd",
                 {click(5, 2), key(Qt::Key_End, Qt::ControlModifier)},
                 {20, 6},
                 {{5, 2}, {20, 6}},
                 "112.50"},
        GridCase{"CtrlPageDown",
                 {click(5, 2), key(Qt::Key_PageDown, Qt::ControlModifier)},
                 {5, 6},
                 {{5, 2}, {5, 6}},
                 "45.00"},
        GridCase{"WheelDown", {click(9, 3), wheel(-1)}, {9, 4}, {{9, 3}, {9, 4}}, "81.00"},
        GridCase{"WheelUp", {click(9, 3), wheel(1)}, {9, 2}, {{9, 2}, {9, 3}}, "81.00"},
        GridCase{"WheelDownOntoThePick", {click(9, 4), click(9, 3), wheel(-1)}, {9, 4}, {{9, 3}}, "40.50"},
        GridCase{"WheelDownAtRow6", {click(9, 6), wheel(-1)}, {9, 6}, {{9, 6}}, "40.50"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScoreGrid, CellColours) {
    TestProgram sheet;
    ASSERT_TRUE(sheet.activeWindowReached);
    // One row for each state of the D.D. cell: filled in rows 1 and 4, only blanks in row 2, empty
    // in row 3. The pick in row 3 shows that the lime fill does not depend on a score.
    sheet.setRows({0, 0, 0, 0, 0, 0}, {"5253C", "DDBL", "", "5253C"});
    ASSERT_EQ(sheet.dd(2), "   ");
    sheet.click(6, 3);  // a pick in a row without scores
    sheet.click(7, 1);
    sheet.click(9, 4);  // picked and current
    ASSERT_EQ(sheet.current(), Cell(9, 4));
    const QImage image = sheet.gridImage();

    expectFill(image, 5, 0, kAqua);
    expectFill(image, 20, 0, kAqua);
    expectFill(image, 0, 2, kAqua);
    expectFill(image, 3, 1, kAqua);   // a D.D.
    expectFill(image, 3, 2, kWhite);  // only blanks
    expectFill(image, 3, 3, kWhite);  // empty
    expectFill(image, 7, 1, kLime);
    expectFill(image, 6, 3, kLime);
    expectFill(image, 9, 4, kLime);
    expectFill(image, 8, 1, kWhite);
    expectFill(image, 20, 6, kWhite);

    EXPECT_GT(countPixels(image, cellBox(9, 4), true), 0) << "current cell text in blue";
    EXPECT_EQ(countPixels(image, cellBox(9, 4), false), 0);
    // Cell 7,1 is picked but not current and keeps its black text, so blue must come from being
    // current and not from the pick.
    for (const Cell& c : {Cell{7, 1}, Cell{8, 1}, Cell{3, 1}, Cell{0, 2}, Cell{5, 0}}) {
        EXPECT_GT(countPixels(image, cellBox(c.first, c.second), false), 0) << c.first << "," << c.second;
        EXPECT_EQ(countPixels(image, cellBox(c.first, c.second), true), 0) << c.first << "," << c.second;
    }

    // Unpicked but still current: white, and its text stays blue.
    sheet.click(9, 4);
    const QImage after = sheet.gridImage();
    expectFill(after, 9, 4, kWhite);
    EXPECT_GT(countPixels(after, cellBox(9, 4), true), 0);
    expectFill(after, 7, 1, kLime);
}

TEST(ScoreGrid, CurrentCellAfterStartIsBlueOnWhiteOnceScored) {
    TestProgram sheet;
    // Without a text the cell would have no pixels to count. Setting the code does not pick
    // anything, so the fill stays white.
    sheet.codeBox(1)->setText(QStringLiteral("5253C"));
    const QImage image = sheet.gridImage();
    expectFill(image, 4, 1, kWhite);
    EXPECT_GT(countPixels(image, cellBox(4, 1), true), 0);
}

struct TotalCase {
    const char* name;
    QChar separator;
    const char* code1;
    const char* code2;
    const char* none;
    const char* first;
    const char* both;
};
void PrintTo(const TotalCase& c, std::ostream* os) { *os << c.name; }

class Total : public ::testing::TestWithParam<TotalCase> {};

TEST_P(Total, FollowsTheSeparator) {
    const TotalCase& c = GetParam();
    ScopedSeparator separator(c.separator);
    TestProgram sheet;
    EXPECT_EQ(sheet.total(), c.none);
    // The D.D. fields are 4.1 and 4.0, written with the separator of the case. Column 10 is the
    // award 5.0 and gives 5.0 × 4.1 × 3 = 61.50; column 12 in row 2 adds 6.0 × 4.0 × 3 = 72.00,
    // which makes 133.50.
    sheet.setRows({0, 0}, {c.code1, c.code2});
    sheet.click(10, 1);
    EXPECT_EQ(sheet.total(), c.first);
    sheet.click(12, 2);
    EXPECT_EQ(sheet.total(), c.both);
}

INSTANTIATE_TEST_SUITE_P(
    Separators, Total,
    ::testing::Values(TotalCase{"Point", u'.', "DP41", "DP40", "0.00", "61.50", "133.50"},
                      TotalCase{"Comma", u',', "DC41", "DC40", "0,00", "61,50", "133,50"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScoreGrid, KeptPickCountsOnceItsRowHasScores) {
    TestProgram sheet;
    sheet.click(8, 3);
    EXPECT_EQ(sheet.picks(), (std::set<Cell>{{8, 3}}));
    EXPECT_EQ(sheet.total(), "0.00");
    // Filling the row must also renew the total, with no further click: column 8 is the award 4.0,
    // so 4.0 × 3.0 × 3 = 36.00.
    sheet.codeBox(3)->setText(QStringLiteral("5253C"));
    EXPECT_EQ(sheet.total(), "36.00");
}

TEST(ScoreGrid, ScoresOfAnotherSeparatorCountForNothingSilently) {
    TestProgram sheet;
    sheet.setRows({0, 0, 0}, {"5253C", "5253C"});
    sheet.click(10, 1);
    sheet.click(10, 2);
    ASSERT_EQ(sheet.total(), "90.00");
    ScopedSeparator separator(u',');
    // Rows 1 and 2 still hold 45.00 each, written with a point, which is no number under the
    // comma. Their picks stay but add nothing, so the total is row 3 alone, 5.0 × 4.1 × 3 = 61,50.
    // An unreadable score raises no dialog, whereas an unreadable D.D. field does.
    sheet.codeBox(3)->setText(QStringLiteral("DC41"));
    sheet.click(10, 3);
    EXPECT_EQ(sheet.total(), "61,50");
    EXPECT_TRUE(sheet.dialogs->shown.empty());
}
