/*
 * Drives the StringGrid widget through mouse, keys, wheel, timer ticks and calls from code, and
 * checks what it asks, where its current cell ends up, what it draws and what it stores. Two
 * fixtures set it up: Sheet with handlers that record cells and may refuse them, Lists with row
 * selection and the grid's own drawing. Both show and activate a real window first, because keys,
 * the wheel and the focused flag depend on focus. A typical test puts the current cell in place,
 * clears the records, acts and compares; the drawing tests read pixels from a grabbed image.
 */
#include "platform/errors.h"
#include "platform/stringgrid.h"
#include "test_support.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>
#include <functional>
#include <map>
#include <ostream>
#include <tuple>

using namespace platform;

// These printers stand outside the unnamed namespace because GoogleTest finds them by
// argument-dependent lookup, which searches the namespace of the type; for Qt's classes that is
// the global one.
void PrintTo(const QColor& colour, std::ostream* os) { *os << colour.name().toStdString(); }
void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
void PrintTo(const QRect& r, std::ostream* os) {
    *os << "QRect(" << r.x() << ", " << r.y() << ", " << r.width() << "x" << r.height() << ")";
}

namespace {

using Cell = std::pair<int, int>;  // column, row
using Cells = std::vector<Cell>;

const QColor kBlack(0, 0, 0);
const QColor kSilver(192, 192, 192);
const QColor kGray(128, 128, 128);
const QColor kWhite(255, 255, 255);
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kYellow(255, 255, 0);

// A failed ASSERT leaves only this function, not the test behind it: the failure is recorded and
// the fixture's constructor carries on. The wait is needed because a widget has the focus only
// while its window is active.
void activate(QWidget& window) {
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

// delta is in eighths of a degree, 120 for one notch, negative towards the user. The event goes
// straight to the grid, so it arrives whatever widget has the focus, which the test without focus
// relies on.
void sendWheel(StringGrid* grid, int delta) {
    const QPointF at(grid->width() / 2.0, grid->height() / 2.0);
    QWheelEvent event(at, grid->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid, &event);
}

// A grid set up as the score sheet, 741 pixels wide as the window leaves it: 21
// columns (column 20 only partly in view), a header row and six rows of 21 pixels.
// Its select-cell handler accepts award cells only (column 4 on, row 1 on) and
// records every question; its draw handler records every cell drawn.
struct Sheet {
    // Declared first and so destroyed last: it is in place for as long as the widgets below live.
    ScopedDialogs dialogs;
    Cells asked, drawn;
    Cell currentWhileAsking{-1, -1};
    QWidget host;
    StringGrid* grid;
    QLineEdit* other;

    // The columns take 40 + 50 + 39 + 18 * 33 = 723 pixels and each has a line of one pixel after
    // it, 744 in all. At 741 the last cell, pixels 710 to 742, loses two; a width of 744 shows
    // everything. The rows take 7 * 22 = 154, the grid's height.
    explicit Sheet(int width = 741) {
        host.resize(width + 40, 240);
        grid = new StringGrid(&host);
        grid->setGeometry(20, 20, width, 154);
        grid->setColCount(21);
        grid->setRowCount(7);
        grid->setFixedRows(1);
        grid->setFixedCols(0);
        grid->setDefaultRowHeight(21);
        grid->setDefaultDrawing(false);
        grid->setBackground(kWhite);
        grid->setFocusPolicy(Qt::ClickFocus);
        grid->setColWidth(0, 40);
        grid->setColWidth(1, 50);
        grid->setColWidth(2, 39);
        for (int c = 3; c <= 20; ++c) grid->setColWidth(c, 33);
        grid->onSelectCell = [this](QObject*, int c, int r, bool& canSelect) {
            asked.push_back({c, r});
            currentWhileAsking = {grid->col(), grid->row()};
            canSelect = c >= 4 && r >= 1;
        };
        grid->onDrawCell = [this](QObject*, int c, int r, const QRect&, GridDrawState) {
            drawn.push_back({c, r});
        };
        other = new QLineEdit(&host);
        other->setGeometry(20, 200, 80, 20);
        activate(host);
        grid->setFocus();
    }

    void start(Cell cell) {
        // The column has to come first. A new sheet stands on (0, 1), and each setter asks for its
        // own move: setCol(7) asks for (7, 1), then setRow(2) for (7, 2), both accepted. With the
        // row first, the question would be (0, 2), which the handler refuses, and the row would
        // not change. The questions asked on the way are thrown away.
        grid->setCol(cell.first);
        grid->setRow(cell.second);
        asked.clear();
    }
    Cell current() const { return {grid->col(), grid->row()}; }
    QPoint at(int c, int r) const { return grid->cellRect(c, r).center(); }
    // Lets pending paint events run and forgets what they drew, so that drawn then holds only what
    // later changes cause.
    void settlePaint() {
        QCoreApplication::processEvents();
        drawn.clear();
    }
};

using Action = std::function<void(Sheet&)>;

Action click(Cell cell, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {}) {
    // Copies its arguments, since the action runs after this call has returned, on a sheet made
    // later; the cell's place is looked up only then.
    return [=](Sheet& s) { QTest::mouseClick(s.grid, button, mods, s.at(cell.first, cell.second)); };
}
Action key(Qt::Key k, Qt::KeyboardModifiers mods = {}) {
    return [=](Sheet& s) { QTest::keyClick(s.grid, k, mods); };
}
Action wheel(std::vector<int> deltas) {
    return [=](Sheet& s) {
        for (int d : deltas) sendWheel(s.grid, d);
    };
}
// Left press at the first point, moves through the rest, release at the last.
Action drag(std::function<std::vector<QPoint>(const Sheet&)> path) {
    return [=](Sheet& s) {
        const auto points = path(s);
        QTest::mousePress(s.grid, Qt::LeftButton, {}, points.front());
        for (size_t i = 1; i < points.size(); ++i) QTest::mouseMove(s.grid, points[i]);
        QTest::mouseRelease(s.grid, Qt::LeftButton, {}, points.back());
    };
}
// Left press on a cell, the pointer moved to `to` and held there for `ticks` ticks.
Action holdOutside(Cell from, std::function<QPoint(const Sheet&)> to, int ticks) {
    return [=](Sheet& s) {
        QTest::mousePress(s.grid, Qt::LeftButton, {}, s.at(from.first, from.second));
        const QPoint point = to(s);
        QTest::mouseMove(s.grid, point);
        EXPECT_TRUE(s.grid->autoRepeating());
        // Ticks are given by hand, so their number does not hang on the clock. From (6, 5) with
        // the pointer at (-5, 160), left of the grid and below it, four ticks ask for (5, 6), (4,
        // 6), (3, 6) and (3, 6): the row stops at the last one, and the refused column 3 is asked
        // for again at the next tick.
        for (int i = 0; i < ticks; ++i) s.grid->autoRepeatTick();
        QTest::mouseRelease(s.grid, Qt::LeftButton, {}, point);
        EXPECT_FALSE(s.grid->autoRepeating());
    };
}

struct Move {
    const char* name;
    Cell from;
    Action act;
    // The whole list of questions in order, so one question too many fails a case just as a
    // missing one does.
    Cells asked;
    Cell current;
};
void PrintTo(const Move& move, std::ostream* os) { *os << move.name; }

// A left press on a cell below the header asks even for the current cell, while a move, a key or
// the release asks only when its target differs from the current cell. So a click on (9, 3) asks
// once, but a click on the refused (3, 2) asks twice: the current cell is still (7, 2) at the
// release. Key and wheel targets stay within the non-fixed cells, so Up from row 1 has nowhere to
// go and asks nothing.
const Move kMoves[] = {
    {"PressOnAwardCell", {7, 2}, click({9, 3}), {{9, 3}}, {9, 3}},
    {"PressOnCurrentCellAsksAgain", {7, 2}, click({7, 2}), {{7, 2}}, {7, 2}},
    {"PressWithModifiers",
     {7, 2},
     click({9, 3}, Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier),
     {{9, 3}},
     {9, 3}},
    // The release on the refused cell asks for it once more.
    {"PressOnRefusedCell", {7, 2}, click({3, 2}), {{3, 2}, {3, 2}}, {7, 2}},
    {"RightPress", {7, 2}, click({9, 3}, Qt::RightButton), {}, {7, 2}},
    {"MiddlePress", {7, 2}, click({9, 3}, Qt::MiddleButton), {}, {7, 2}},
    {"HeaderPress", {7, 2}, click({9, 0}), {}, {7, 2}},
    {"DoubleClickAsksOnce",
     {7, 2},
     [](Sheet& s) {
         // On a widget, mouseDClick sends the double-click event alone, so the first click and the
         // last release are sent separately. Only the first press asks.
         QTest::mouseClick(s.grid, Qt::LeftButton, {}, s.at(9, 3));
         QTest::mouseDClick(s.grid, Qt::LeftButton, {}, s.at(9, 3));
         QTest::mouseRelease(s.grid, Qt::LeftButton, {}, s.at(9, 3));
     },
     {{9, 3}},
     {9, 3}},
    {"DragAlongARow",
     {4, 1},
     drag([](const Sheet& s) {
         return std::vector<QPoint>{s.at(5, 1), s.at(6, 1), s.at(7, 1), s.at(8, 1), s.at(9, 1)};
     }),
     {{5, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 1}},
     {9, 1}},
    {"DragWithinCurrentCellAsksNothing",
     {7, 2},
     drag([](const Sheet& s) {
         return std::vector<QPoint>{s.at(5, 1), s.at(5, 1) + QPoint(3, 2), s.at(5, 1) - QPoint(3, 2)};
     }),
     {{5, 1}},
     {5, 1}},
    {"DragWithinRefusedCellAsksEveryTime",
     {7, 2},
     drag([](const Sheet& s) {
         // Small moves over a refused cell: it never becomes current, so the press and both moves
         // ask for (3, 1) each time, until (4, 1) is accepted.
         return std::vector<QPoint>{s.at(3, 1), s.at(3, 1) + QPoint(3, 2), s.at(3, 1) - QPoint(3, 2),
                                    s.at(4, 1)};
     }),
     {{3, 1}, {3, 1}, {3, 1}, {4, 1}},
     {4, 1}},
    {"DragOverHeaderAsksNothing",
     {7, 2},
     drag([](const Sheet& s) {
         return std::vector<QPoint>{s.at(5, 3), s.at(6, 0)};
     }),
     {{5, 3}},
     {5, 3}},
    {"ReleaseOnAnotherCell",
     {7, 2},
     [](Sheet& s) {
         // No move comes in between; the release itself asks for (6, 3) and goes there.
         QTest::mousePress(s.grid, Qt::LeftButton, {}, s.at(5, 3));
         QTest::mouseRelease(s.grid, Qt::LeftButton, {}, s.at(6, 3));
     },
     {{5, 3}, {6, 3}},
     {6, 3}},
    {"TimerAboveHeaderStepsUpToRowOne",
     {7, 2},
     holdOutside(
         {6, 5}, [](const Sheet& s) { return QPoint(s.at(6, 5).x(), -5); }, 6),
     {{6, 5}, {6, 4}, {6, 3}, {6, 2}, {6, 1}},
     {6, 1}},
    {"TimerOverHeaderRow",
     {7, 2},
     holdOutside(
         {6, 3}, [](const Sheet& s) { return s.at(6, 0); }, 1),
     {{6, 3}, {6, 2}},
     {6, 2}},
    {"TimerLeftAndBelowStepsDiagonally",
     {7, 2},
     holdOutside(
         {6, 5}, [](const Sheet&) { return QPoint(-5, 160); }, 4),
     {{6, 5}, {5, 6}, {4, 6}, {3, 6}, {3, 6}},
     {4, 6}},
    {"TimerInsideAsksNothing",
     {7, 2},
     holdOutside(
         {6, 3}, [](const Sheet& s) { return s.at(6, 3); }, 3),
     {{6, 3}},
     {6, 3}},
    {"ArrowRight", {7, 2}, key(Qt::Key_Right), {{8, 2}}, {8, 2}},
    {"ArrowDown", {7, 2}, key(Qt::Key_Down), {{7, 3}}, {7, 3}},
    {"ArrowLeftOntoRefusedCell", {4, 2}, key(Qt::Key_Left), {{3, 2}}, {4, 2}},
    {"ArrowUpFromFirstRowAsksNothing", {7, 1}, key(Qt::Key_Up), {}, {7, 1}},
    {"ArrowDownFromLastRowAsksNothing", {7, 6}, key(Qt::Key_Down), {}, {7, 6}},
    {"ShiftChangesNothing", {7, 2}, key(Qt::Key_Right, Qt::ShiftModifier), {{8, 2}}, {8, 2}},
    {"CtrlDownOnlyScrolls", {7, 2}, key(Qt::Key_Down, Qt::ControlModifier), {}, {7, 2}},
    {"PageDownFromRowOne", {7, 1}, key(Qt::Key_PageDown), {{7, 6}}, {7, 6}},
    {"PageDownLimitedToLastRow", {7, 3}, key(Qt::Key_PageDown), {{7, 6}}, {7, 6}},
    {"PageUpFromRowSix", {7, 6}, key(Qt::Key_PageUp), {{7, 1}}, {7, 1}},
    {"PageUpFromRowOneAsksNothing", {7, 1}, key(Qt::Key_PageUp), {}, {7, 1}},
    {"Home", {7, 2}, key(Qt::Key_Home), {{0, 2}}, {7, 2}},
    {"End", {7, 2}, key(Qt::Key_End), {{20, 2}}, {20, 2}},
    {"CtrlPageUp", {7, 4}, key(Qt::Key_PageUp, Qt::ControlModifier), {{7, 1}}, {7, 1}},
    {"CtrlPageDown", {7, 4}, key(Qt::Key_PageDown, Qt::ControlModifier), {{7, 6}}, {7, 6}},
    {"CtrlHome", {7, 4}, key(Qt::Key_Home, Qt::ControlModifier), {{0, 1}}, {7, 4}},
    {"CtrlEnd", {7, 4}, key(Qt::Key_End, Qt::ControlModifier), {{20, 6}}, {20, 6}},
    {"CtrlRightOnePageOfColumns", {4, 2}, key(Qt::Key_Right, Qt::ControlModifier), {{20, 2}}, {20, 2}},
    {"CtrlLeftOnePageOfColumns", {20, 2}, key(Qt::Key_Left, Qt::ControlModifier), {{1, 2}}, {20, 2}},
    {"WheelDown", {9, 3}, wheel({-120}), {{9, 4}}, {9, 4}},
    {"WheelUp", {9, 3}, wheel({120}), {{9, 2}}, {9, 2}},
    {"WheelTwoNotchesAtOnce", {9, 3}, wheel({-240}), {{9, 4}, {9, 5}}, {9, 5}},
    {"WheelHalfNotchesAddUp", {9, 3}, wheel({-60, -60}), {{9, 4}}, {9, 4}},
    {"WheelDownAtLastRowAsksNothing", {9, 6}, wheel({-120}), {}, {9, 6}},
    {"WheelUpAtFirstRowAsksNothing", {9, 1}, wheel({120}), {}, {9, 1}},
    {"SetColFromCode", {7, 2}, [](Sheet& s) { s.grid->setCol(9); }, {{9, 2}}, {9, 2}},
    {"SetColToSameValue", {7, 2}, [](Sheet& s) { s.grid->setCol(7); }, {}, {7, 2}},
    {"SetColRefused", {7, 2}, [](Sheet& s) { s.grid->setCol(2); }, {{2, 2}}, {7, 2}},
    {"SetRowFromCode", {7, 2}, [](Sheet& s) { s.grid->setRow(5); }, {{7, 5}}, {7, 5}},
    {"SetRowToSameValue", {7, 2}, [](Sheet& s) { s.grid->setRow(2); }, {}, {7, 2}},
};

class SheetMoves : public ::testing::TestWithParam<Move> {};

TEST_P(SheetMoves, AsksAndMoves) {
    const Move& move = GetParam();
    // Every case gets a new sheet, so no cell, scroll position or half wheel notch is carried over
    // from another.
    Sheet sheet;
    sheet.start(move.from);
    ASSERT_EQ(sheet.current(), move.from);
    ASSERT_TRUE(sheet.grid->hasFocus());
    move.act(sheet);
    EXPECT_EQ(sheet.asked, move.asked);
    EXPECT_EQ(sheet.current(), move.current);
}

INSTANTIATE_TEST_SUITE_P(StringGrid, SheetMoves, ::testing::ValuesIn(kMoves),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

TEST(StringGrid, FirstNonFixedCellIsCurrentAtStart) {
    Sheet sheet;
    // The handler would refuse (0, 1), yet the grid stands there: the first cell is taken without
    // asking, and showing and focusing the grid ask nothing.
    EXPECT_EQ(sheet.current(), Cell(0, 1));
    EXPECT_TRUE(sheet.asked.empty());

    StringGrid table;  // as the hidden table of lists: no fixed rows or columns
    table.setColCount(13);
    table.setRowCount(1);
    table.setFixedRows(0);
    table.setFixedCols(0);
    EXPECT_EQ(table.col(), 0);
    EXPECT_EQ(table.row(), 0);
}

TEST(StringGrid, PreviousCellIsCurrentWhileAsking) {
    Sheet sheet;
    sheet.start({7, 2});
    QTest::mouseClick(sheet.grid, Qt::LeftButton, {}, sheet.at(9, 3));
    // col() and row() change only after the handler has accepted, so during the question they
    // still give the old cell.
    EXPECT_EQ(sheet.currentWhileAsking, Cell(7, 2));
}

TEST(StringGrid, ErrorInSelectHandlerIsShownAndMovesNothing) {
    Sheet sheet;
    sheet.start({7, 2});
    // The grid has to catch this itself: an exception must not travel through Qt's event delivery.
    sheet.grid->onSelectCell = [](QObject*, int, int, bool&) { throw EConvertError::notFloat("x"); };
    QTest::keyClick(sheet.grid, Qt::Key_Right);
    EXPECT_EQ(sheet.current(), Cell(7, 2));
    // The dialog ends the sentence with a full stop that the exception's own message does not
    // have.
    EXPECT_EQ(sheet.dialogs->errors(), QStringList{"'x' is not a valid floating point value."});
}

TEST(StringGrid, CodeOutOfRangeFailsWithoutAsking) {
    // Just outside each end: the counts are 21 and 7, so 21 and 7 are the first numbers too large.
    // The range is checked before the handler is asked, and one sheet serves all four cases
    // because none may change it.
    const std::pair<const char*, std::function<void(StringGrid*)>> cases[] = {
        {"col -1", [](StringGrid* g) { g->setCol(-1); }},
        {"col 21", [](StringGrid* g) { g->setCol(21); }},
        {"row -1", [](StringGrid* g) { g->setRow(-1); }},
        {"row 7", [](StringGrid* g) { g->setRow(7); }},
    };
    Sheet sheet;
    sheet.start({7, 2});
    for (const auto& [name, set] : cases) {
        try {
            set(sheet.grid);
            ADD_FAILURE() << name << ": no error";
        } catch (const EInvalidGridOperation& error) {
            EXPECT_EQ(error.message(), "Grid index out of range") << name;
        }
        EXPECT_TRUE(sheet.asked.empty()) << name;
        EXPECT_EQ(sheet.current(), Cell(7, 2)) << name;
    }
}

TEST(StringGrid, NewCurrentCellScrollsIntoViewAndRefusalKeepsTheView) {
    Sheet sheet;
    sheet.start({7, 2});
    EXPECT_EQ(sheet.grid->leftCol(), 0);
    // Column 20 sticks out by two pixels: making it current scrolls one column.
    QTest::keyClick(sheet.grid, Qt::Key_End);
    EXPECT_EQ(sheet.current(), Cell(20, 2));
    EXPECT_EQ(sheet.grid->leftCol(), 1);
    // Scrolling past column 0 moves everything left by its 40 pixels and its line: column 20 now
    // runs from 710 - 41 = 669 to 701 and fits into 741.
    EXPECT_EQ(sheet.grid->cellRect(20, 2).right(), 710 - 41 + 32);
    // A refused cell out of view does not scroll.
    QTest::keyClick(sheet.grid, Qt::Key_Home);
    EXPECT_EQ(sheet.asked.back(), Cell(0, 2));
    EXPECT_EQ(sheet.grid->leftCol(), 1);
    // Ctrl+Left moves the view back by a page even though its cell is refused.
    QTest::keyClick(sheet.grid, Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(sheet.asked.back(), Cell(1, 2));
    EXPECT_EQ(sheet.current(), Cell(20, 2));
    EXPECT_EQ(sheet.grid->leftCol(), 0);
    // Ctrl+Right moves the view as far as it goes.
    QTest::keyClick(sheet.grid, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(sheet.grid->leftCol(), 1);
}

TEST(StringGrid, WideEnoughGridNeverScrolls) {
    Sheet sheet(744);
    sheet.start({7, 2});
    QTest::keyClick(sheet.grid, Qt::Key_End);
    QTest::keyClick(sheet.grid, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(sheet.current(), Cell(20, 2));
    EXPECT_EQ(sheet.grid->leftCol(), 0);
}

TEST(StringGrid, TimerStepsRightFromPartlyVisibleColumn) {
    Sheet sheet;
    sheet.start({18, 3});
    // Over the visible part of column 20: the movement asks for it, and the view scrolls.
    QTest::mousePress(sheet.grid, Qt::LeftButton, {}, sheet.at(18, 3));
    // x = 720 falls into column 20, which starts at 710. After the scroll that column ends at 701,
    // so the same point lies beyond the last cell; the tick and the release find no further
    // column, and only two questions are recorded.
    QTest::mouseMove(sheet.grid, QPoint(720, sheet.at(18, 3).y()));
    EXPECT_EQ(sheet.current(), Cell(20, 3));
    EXPECT_EQ(sheet.grid->leftCol(), 1);
    sheet.grid->autoRepeatTick();  // already at the last column
    QTest::mouseRelease(sheet.grid, Qt::LeftButton, {}, QPoint(720, sheet.at(18, 3).y()));
    EXPECT_EQ(sheet.asked, (Cells{{18, 3}, {20, 3}}));
}

TEST(StringGrid, TimerRunsOnlyWhileTheButtonIsHeldAfterAPressOnACell) {
    Sheet sheet;
    sheet.start({7, 2});
    QTest::mousePress(sheet.grid, Qt::LeftButton, {}, sheet.at(9, 0));
    EXPECT_FALSE(sheet.grid->autoRepeating());
    QTest::mouseRelease(sheet.grid, Qt::LeftButton, {}, sheet.at(9, 0));
    QTest::mousePress(sheet.grid, Qt::LeftButton, {}, sheet.at(3, 2));  // refused, still a drag
    EXPECT_TRUE(sheet.grid->autoRepeating());
    QTest::mouseRelease(sheet.grid, Qt::LeftButton, {}, sheet.at(3, 2));
    EXPECT_FALSE(sheet.grid->autoRepeating());
    sheet.asked.clear();
    sheet.grid->autoRepeatTick();
    EXPECT_TRUE(sheet.asked.empty());
}

TEST(StringGrid, TimerTicksByItselfWhileHeld) {
    Sheet sheet;
    sheet.start({6, 5});
    QTest::mousePress(sheet.grid, Qt::LeftButton, {}, sheet.at(6, 5));
    QTest::mouseMove(sheet.grid, QPoint(sheet.at(6, 5).x(), -5));
    // Wait for ticks by their effect, never by the clock.
    for (int i = 0; i < 1000 && sheet.asked.size() < 3; ++i) QTest::qWait(10);
    QTest::mouseRelease(sheet.grid, Qt::LeftButton, {}, QPoint(sheet.at(6, 5).x(), -5));
    // More ticks may have come before the release, so only the first three questions are compared.
    // The loop above gives up after 1000 waits of 10 ms, and a timer that never runs then fails
    // here instead of hanging.
    ASSERT_GE(sheet.asked.size(), 3u);
    EXPECT_EQ(sheet.asked[1], Cell(6, 4));
    EXPECT_EQ(sheet.asked[2], Cell(6, 3));
}

TEST(StringGrid, DoubleClickEventOnSecondPressOnly) {
    Sheet sheet;
    int clicks = 0;
    sheet.grid->onDblClick = [&](QObject* sender) {
        EXPECT_EQ(sender, sheet.grid);
        ++clicks;
    };
    sheet.start({7, 2});
    QTest::mouseClick(sheet.grid, Qt::LeftButton, {}, sheet.at(9, 3));
    EXPECT_EQ(clicks, 0);
    // The double click lands on (11, 4), yet the current cell stays (9, 3): the handler runs and
    // nothing is asked.
    QTest::mouseDClick(sheet.grid, Qt::LeftButton, {}, sheet.at(11, 4));  // moves nothing
    EXPECT_EQ(clicks, 1);
    QTest::mouseMove(sheet.grid, sheet.at(12, 4));  // no drag after the second press
    QTest::mouseRelease(sheet.grid, Qt::LeftButton, {}, sheet.at(12, 4));
    EXPECT_EQ(sheet.asked, (Cells{{9, 3}}));
    EXPECT_EQ(sheet.current(), Cell(9, 3));
}

TEST(StringGrid, DoubleClickThroughTheWindowSystemAsksOnce) {
    Sheet sheet;
    int clicks = 0;
    sheet.grid->onDblClick = [&](QObject*) { ++clicks; };
    sheet.start({7, 2});
    QWindow* window = sheet.host.windowHandle();
    // Sent to the window, the double click arrives as the full series of presses and releases, and
    // Qt turns the second press into the double-click event. The window is host, so the point is
    // mapped from the grid to it.
    QTest::mouseDClick(window, Qt::LeftButton, {}, sheet.grid->mapTo(&sheet.host, sheet.at(9, 3)));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(sheet.asked, (Cells{{9, 3}}));
}

TEST(StringGrid, AnyPressTakesTheFocusAndTabLeaves) {
    const std::pair<const char*, std::function<void(Sheet&)>> presses[] = {
        {"right on a cell", [](Sheet& s) { QTest::mouseClick(s.grid, Qt::RightButton, {}, s.at(9, 3)); }},
        {"middle on a cell", [](Sheet& s) { QTest::mouseClick(s.grid, Qt::MiddleButton, {}, s.at(9, 3)); }},
        {"left on the header", [](Sheet& s) { QTest::mouseClick(s.grid, Qt::LeftButton, {}, s.at(9, 0)); }},
        {"left on a refused cell",
         [](Sheet& s) { QTest::mouseClick(s.grid, Qt::LeftButton, {}, s.at(2, 2)); }},
    };
    for (const auto& [name, press] : presses) {
        Sheet sheet;
        // A new Sheet has the focus on its grid; it is taken away first, so that only the press
        // can bring it back.
        sheet.other->setFocus();
        ASSERT_FALSE(sheet.grid->hasFocus());
        press(sheet);
        EXPECT_TRUE(sheet.grid->hasFocus()) << name;
        QTest::keyClick(sheet.grid, Qt::Key_Tab);
        EXPECT_TRUE(sheet.other->hasFocus()) << name;
    }
}

TEST(StringGrid, KeysItDoesNotUseGoToThePanel) {
    Sheet sheet;
    struct Recorder : QObject {
        int escapes = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            // Sees the key only if the grid ignores it, for Qt then offers it to the parent.
            // Returning false lets the event go on as usual.
            if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape)
                ++escapes;
            return false;
        }
    } recorder;
    sheet.host.installEventFilter(&recorder);
    QTest::keyClick(sheet.grid, Qt::Key_Escape);
    EXPECT_EQ(recorder.escapes, 1);
}

TEST(StringGrid, WheelIsIgnoredWithoutFocus) {
    Sheet sheet;
    sheet.start({9, 3});
    sheet.other->setFocus();
    sendWheel(sheet.grid, -120);
    EXPECT_TRUE(sheet.asked.empty());
    EXPECT_EQ(sheet.current(), Cell(9, 3));
}

TEST(StringGrid, LinesBlackInHeaderSilverElsewhereGrayOnSilver) {
    struct Probe {
        const char* name;
        QPoint at;
        QColor onWhite, onSilver;
    };
    // A line follows its cell: column 0 is 40 wide, so its line is at x = 40; the header is 21
    // high, line at y = 21; row 1 covers 22 to 42, line at 43; column 19 covers 676 to 708, line
    // at 709; row 6 covers 132 to 152, line at 153.
    const Probe probes[] = {
        {"vertical in header", {40, 10}, kBlack, kBlack},
        {"corner below header", {40, 21}, kBlack, kBlack},
        {"horizontal below header", {20, 21}, kBlack, kBlack},
        {"vertical in row 1", {40, 30}, kSilver, kGray},
        {"horizontal below row 1", {20, 43}, kSilver, kGray},
        {"vertical after column 19", {709, 140}, kSilver, kGray},
        {"horizontal below row 6", {700, 153}, kSilver, kGray},
    };
    Sheet sheet;
    sheet.grid->onDrawCell = [&](QObject*, int, int, const QRect& rect, GridDrawState) {
        // Every cell is filled, so a probe that misses its line finds yellow and fails.
        sheet.grid->canvas().brushColor = kYellow;
        sheet.grid->canvas().fillRect(rect);
    };
    const QImage onWhite = sheet.grid->grab().toImage();
    sheet.grid->setBackground(kSilver);
    const QImage onSilver = sheet.grid->grab().toImage();
    for (const Probe& p : probes) {
        EXPECT_EQ(onWhite.pixelColor(p.at), p.onWhite) << p.name;
        EXPECT_EQ(onSilver.pixelColor(p.at), p.onSilver) << p.name;
    }
    EXPECT_EQ(onWhite.pixelColor(20, 10), kYellow);  // cell (0, 0), painted by the handler
    EXPECT_EQ(onWhite.pixelColor(39, 20), kYellow);  // its last pixel: lines excluded from the rect
}

TEST(StringGrid, AreaBeyondTheCellsInBackgroundColour) {
    Sheet sheet(800);
    // Both sizes exceed what the cells take, 744 x 154, so a strip stays free on the right and
    // below: the last lines are at x = 743 and y = 153, and the background begins one pixel
    // further.
    sheet.grid->setHeight(170);
    sheet.grid->setBackground(kYellow);
    sheet.grid->onDrawCell = [&](QObject*, int, int, const QRect& rect, GridDrawState) {
        sheet.grid->canvas().brushColor = kWhite;
        sheet.grid->canvas().fillRect(rect);
    };
    const QImage image = sheet.grid->grab().toImage();
    EXPECT_EQ(image.pixelColor(743, 10), kBlack);  // column 20's line in the header
    EXPECT_EQ(image.pixelColor(744, 10), kYellow);
    EXPECT_EQ(image.pixelColor(799, 160), kYellow);
    EXPECT_EQ(image.pixelColor(10, 153), kSilver);  // last row's line
    EXPECT_EQ(image.pixelColor(10, 154), kYellow);
}

TEST(StringGrid, CanvasColoursPersistFromCellToCellAndBetweenPaintings) {
    Sheet sheet;
    std::map<Cell, QColor> fontSeen;
    sheet.grid->onDrawCell = [&](QObject*, int c, int r, const QRect& rect, GridDrawState) {
        Canvas& canvas = sheet.grid->canvas();
        // The colours are set once, in cell (5, 2). Cells are drawn row by row from the left, so
        // (4, 2) still has the old ones, (6, 2) and (0, 3) take over the new ones, and the second
        // painting starts with them at (0, 0). A handler that needs a certain colour must
        // therefore set it for each cell.
        if (c == 5 && r == 2) {
            canvas.brushColor = kRed;
            canvas.fontColor = kBlue;
        }
        fontSeen[{c, r}] = canvas.fontColor;
        canvas.fillRect(rect);
    };
    const QImage first = sheet.grid->grab().toImage();
    const auto centre = [&](int c, int r) { return sheet.at(c, r); };
    EXPECT_EQ(first.pixelColor(centre(4, 2)), kWhite);
    EXPECT_EQ(first.pixelColor(centre(5, 2)), kRed);
    EXPECT_EQ(first.pixelColor(centre(6, 2)), kRed);
    EXPECT_EQ(first.pixelColor(centre(0, 3)), kRed);
    EXPECT_EQ(fontSeen[Cell(4, 2)], kBlack);
    EXPECT_EQ(fontSeen[Cell(6, 2)], kBlue);

    const QImage second = sheet.grid->grab().toImage();
    EXPECT_EQ(second.pixelColor(centre(0, 0)), kRed);
    EXPECT_EQ(second.pixelColor(centre(4, 2)), kRed);
    EXPECT_EQ(fontSeen[Cell(0, 0)], kBlue);
}

TEST(StringGrid, TextOutFromTopLeftOnFillColourNotClipped) {
    Sheet sheet;
    const QFontMetrics metrics(sheet.grid->font());
    QRect box;
    sheet.grid->onDrawCell = [&](QObject*, int c, int r, const QRect& rect, GridDrawState) {
        // Other cells stay unpainted, so any blue in the image comes from this one call.
        if (c != 3 || r != 1) return;
        Canvas& canvas = sheet.grid->canvas();
        canvas.brushColor = kBlue;
        canvas.fontColor = kWhite;
        // Low in the cell, so the text's box runs over the line and into row 2.
        const QString text = QStringLiteral("    ");
        // Blanks leave no ink, so each corner probed shows the fill colour. The box starts two
        // pixels above the cell's last row, and the font's height carries it over the line.
        box = QRect(rect.left() + 2, rect.bottom() - 2, metrics.horizontalAdvance(text), metrics.height());
        canvas.textOut(box.left(), box.top(), text);
    };
    const QImage image = sheet.grid->grab().toImage();
    ASSERT_TRUE(box.isValid());
    EXPECT_EQ(image.pixelColor(box.topLeft()), kBlue);
    EXPECT_EQ(image.pixelColor(box.bottomRight()), kBlue);
    // One pixel to the left and one below are no longer blue, so the fill is no larger than the
    // text's box on those sides.
    EXPECT_NE(image.pixelColor(box.topLeft() - QPoint(1, 0)), kBlue);
    EXPECT_NE(image.pixelColor(box.bottomLeft() + QPoint(0, 1)), kBlue);
    EXPECT_GT(box.bottom(), sheet.grid->cellRect(3, 1).bottom() + 1);  // reaches past the line
}

// Where each cell lies once the view has scrolled: fixed cells stay, cells
// scrolled past or starting beyond the edge have no rectangle.
TEST(StringGrid, CellRectInAScrolledView) {
    QWidget host;
    auto* grid = new StringGrid(&host);
    grid->setGeometry(0, 0, 200, 100);
    grid->setColCount(10);
    grid->setRowCount(10);
    grid->setDefaultColWidth(40);
    grid->setDefaultRowHeight(20);
    grid->setCol(6);  // the view starts at column 4: 4, 5 and 6 are whole, 7 partly in view
    grid->setRow(7);  // the view starts at row 5: 5, 6 and 7 are whole, 8 partly in view
    ASSERT_EQ(grid->leftCol(), 4);
    ASSERT_EQ(grid->topRow(), 5);
    // With its line a column takes 41 pixels and a row 21. Behind the fixed column, 4 to 7 start
    // at 41, 82, 123 and 164; 8 would start at 205, beyond the width of 200. Behind the fixed row,
    // 5 to 8 start at 21, 42, 63 and 84; 9 would start at 105, beyond the height of 100. A cell
    // partly in view keeps its full size: column 7 runs to 203.
    const struct {
        const char* name;
        Cell cell;
        QRect rect;
    } cases[] = {
        {"fixed corner", {0, 0}, QRect(0, 0, 40, 20)},
        {"fixed column, first row in view", {0, 5}, QRect(0, 21, 40, 20)},
        {"fixed row, first column in view", {4, 0}, QRect(41, 0, 40, 20)},
        {"current cell", {6, 7}, QRect(123, 63, 40, 20)},
        {"column partly in view", {7, 5}, QRect(164, 21, 40, 20)},
        {"row partly in view", {4, 8}, QRect(41, 84, 40, 20)},
        {"column scrolled past", {2, 5}, QRect()},
        {"row scrolled past", {4, 4}, QRect()},
        {"column beyond the edge", {8, 5}, QRect()},
        {"row beyond the edge", {4, 9}, QRect()},
        {"beyond the column count", {10, 5}, QRect()},
        {"negative column", {-1, 5}, QRect()},
    };
    for (const auto& c : cases) EXPECT_EQ(grid->cellRect(c.cell.first, c.cell.second), c.rect) << c.name;
}

TEST(StringGrid, DrawStateFlags) {
    Sheet sheet;
    sheet.start({7, 2});
    std::map<Cell, GridDrawState> states;
    sheet.grid->onDrawCell = [&](QObject*, int c, int r, const QRect&, GridDrawState s) {
        states[{c, r}] = s;
    };
    const auto flags = [&](int c, int r) {
        // at throws for a cell that was not drawn, where operator[] would quietly return default
        // flags.
        const GridDrawState s = states.at({c, r});
        return std::tuple(s.fixed, s.selected, s.focused);
    };
    sheet.grid->grab();
    EXPECT_EQ(flags(7, 2), std::tuple(false, true, true));
    EXPECT_EQ(flags(7, 0), std::tuple(true, false, false));
    EXPECT_EQ(flags(8, 2), std::tuple(false, false, false));
    EXPECT_EQ(flags(7, 3), std::tuple(false, false, false));
    sheet.other->setFocus();
    sheet.grid->grab();
    EXPECT_EQ(flags(7, 2), std::tuple(false, true, false));
}

TEST(StringGrid, DrawsRowByRowLeftToRightWithCellRects) {
    Sheet sheet;
    std::vector<std::pair<Cell, QRect>> calls;
    sheet.grid->onDrawCell = [&](QObject*, int c, int r, const QRect& rect, GridDrawState) {
        calls.push_back({{c, r}, rect});
    };
    sheet.grid->grab();
    // Every cell is drawn, also column 20 with its last two pixels out of view, and its rectangle
    // is not cut: it starts at 710 and ends at 742. Index 21 is the first cell of row 1, at y = 22
    // below the header and its line.
    ASSERT_EQ(calls.size(), 21u * 7u);
    EXPECT_EQ(calls[0], std::pair(Cell(0, 0), QRect(0, 0, 40, 21)));
    EXPECT_EQ(calls[1], std::pair(Cell(1, 0), QRect(41, 0, 50, 21)));
    EXPECT_EQ(calls[21], std::pair(Cell(0, 1), QRect(0, 22, 40, 21)));
    EXPECT_EQ(calls.back(), std::pair(Cell(20, 6), QRect(710, 132, 33, 21)));
}

TEST(StringGrid, WritingACellRepaintsOnlyThatCellAtTheNextPaint) {
    Sheet sheet;
    sheet.start({7, 2});
    sheet.settlePaint();
    // Writing the same text counts as a change too. (9, 4) is written before (5, 2) but painted
    // after it, since painting follows the rows.
    sheet.grid->setCell(9, 4, sheet.grid->cell(9, 4));  // its own text
    sheet.grid->setCell(5, 2, QStringLiteral("61.50"));
    EXPECT_TRUE(sheet.drawn.empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(sheet.drawn, (Cells{{5, 2}, {9, 4}}));
    EXPECT_EQ(sheet.grid->cell(5, 2), "61.50");
}

TEST(StringGrid, WritingCellsSideBySideRepaintsThoseCells) {
    Sheet sheet;
    sheet.start({7, 2});
    sheet.settlePaint();
    const QString texts[] = {QStringLiteral("12.00"), QStringLiteral("15.00"), QStringLiteral("18.00")};
    sheet.grid->setCells(18, 3, texts);  // the last, column 20, only partly in view
    EXPECT_TRUE(sheet.drawn.empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(sheet.drawn, (Cells{{18, 3}, {19, 3}, {20, 3}}));
    EXPECT_EQ(sheet.grid->cell(19, 3), "15.00");
    EXPECT_EQ(sheet.grid->cell(20, 3), "18.00");
    EXPECT_THROW(sheet.grid->setCells(4, -1, texts), EListError);
}

TEST(StringGrid, MovingRepaintsOldAndNewCurrentCell) {
    Sheet sheet;
    sheet.start({7, 2});
    sheet.settlePaint();
    // Only the cell left and the cell entered may be drawn again; a third one in the list would
    // fail the test.
    QTest::keyClick(sheet.grid, Qt::Key_Down);
    QCoreApplication::processEvents();
    EXPECT_EQ(sheet.drawn, (Cells{{7, 2}, {7, 3}}));
}

TEST(StringGrid, CellStore) {
    StringGrid grid;
    grid.setColCount(13);
    grid.setRowCount(1);
    grid.setFixedRows(0);
    grid.setFixedCols(0);
    EXPECT_EQ(grid.cell(5, 0), "");
    EXPECT_EQ(grid.cell(12, 40), "");  // beyond the row count
    // The store does not depend on the counts: row 40 can be written and read while the grid has
    // one row, and writing leaves the count at 1.
    grid.setCell(12, 40, QStringLiteral("far"));
    EXPECT_EQ(grid.cell(12, 40), "far");
    EXPECT_EQ(grid.cell(11, 40), "");
    EXPECT_EQ(grid.rowCount(), 1);
    grid.setRowCount(0);
    // Even without fixed rows, a count of 0 still leaves one row.
    EXPECT_EQ(grid.rowCount(), 1);
    try {
        (void)grid.cell(0, -1);
        ADD_FAILURE() << "no error";
    } catch (const EListError& error) {
        EXPECT_EQ(error.message(), "List index out of bounds (-1)");
    }
}

TEST(StringGrid, LoweredRowsKeepTheirTexts) {
    StringGrid grid;
    grid.setRowCount(6);
    grid.setCell(0, 5, QStringLiteral("kept"));
    // Lowering the count takes row 5 out of the grid but not its text out of the store, so raising
    // it again brings the text back.
    grid.setRowCount(3);
    grid.setRowCount(6);
    EXPECT_EQ(grid.cell(0, 5), "kept");
}

TEST(StringGrid, HoldsManyRows) {
    StringGrid grid;
    grid.setColCount(13);
    grid.setFixedRows(0);
    grid.setFixedCols(0);
    constexpr int kRows = 100000;
    for (int r = 0; r < kRows; ++r) {
        grid.setRowCount(r + 1);
        // r * 13 + c is different for each cell, so a text stored in the wrong place shows: cell
        // (7, 54321) holds 54321 * 13 + 7 = 706180.
        for (int c = 0; c < 13; ++c) grid.setCell(c, r, QString::number(r * 13 + c));
    }
    EXPECT_EQ(grid.cell(0, 0), "0");
    EXPECT_EQ(grid.cell(12, kRows - 1), QString::number(kRows * 13 - 1));
    EXPECT_EQ(grid.cell(7, 54321), QString::number(54321 * 13 + 7));
}

namespace {

// A grid set up as the lists dialog's table: row selection, its own drawing, a
// sunken edge, 17 pixels a row, so that 11 list rows show whole.
struct Lists {
    ScopedDialogs dialogs;
    int dblClicks = 0;
    QWidget host;
    StringGrid* grid;

    explicit Lists(int rows) {
        host.resize(500, 260);
        grid = new StringGrid(&host);
        // Inside an edge of 2 pixels a side, 223 - 4 = 219 are left. The header takes 17 and
        // eleven list rows 187, which leaves 15, too few for a twelfth whole row. The scrolling
        // results in the tests rest on these eleven.
        grid->setGeometry(10, 10, 470, 223);
        grid->setColCount(9);
        grid->setRowCount(2);
        grid->setFixedRows(1);
        grid->setFixedCols(0);
        grid->setDefaultColWidth(40);
        grid->setDefaultRowHeight(16);
        grid->setRowSelect(true);
        grid->setSunkenBorder(true);
        grid->setFocusPolicy(Qt::StrongFocus);
        grid->onDblClick = [this](QObject*) { ++dblClicks; };
        grid->setColWidth(0, 160);
        grid->setColWidth(1, 50);
        grid->setColWidth(8, 0);
        grid->setCell(0, 0, QStringLiteral(" Name"));
        grid->setRowCount(rows);
        for (int r = 1; r < rows; ++r) grid->setCell(0, r, QStringLiteral("List %1").arg(r));
        activate(host);
        grid->setFocus();
    }
    // Centre of a row, in column 4 (empty cells).
    QPoint rowAt(int row) const { return grid->cellRect(4, row).center(); }
};

}  // namespace

TEST(StringGrid, RowSelectFirstListRowCurrent) {
    Lists lists(2);
    EXPECT_EQ(lists.grid->row(), 1);
}

TEST(StringGrid, RowSelectDrawing) {
    Lists lists(5);
    lists.grid->setRow(2);
    const auto role = [&](QPalette::ColorRole r) { return QColor(lists.grid->palette().color(r).rgb()); };
    const auto check = [&](const char* when) {
        const QImage image = lists.grid->grab().toImage();
        const QRect header = lists.grid->cellRect(4, 0);
        EXPECT_EQ(image.pixelColor(lists.rowAt(2)), role(QPalette::Highlight)) << when;
        // Column 2 as well as column 4: the highlight covers the row, not one cell, and it is the
        // same with and without the focus.
        EXPECT_EQ(image.pixelColor(lists.grid->cellRect(2, 2).center()), role(QPalette::Highlight)) << when;
        EXPECT_EQ(image.pixelColor(lists.rowAt(1)), kWhite) << when;
        EXPECT_EQ(image.pixelColor(header.center()), role(QPalette::Button)) << when;
        EXPECT_EQ(image.pixelColor(header.center().x(), header.top()), role(QPalette::Light)) << when;
        EXPECT_EQ(image.pixelColor(header.center().x(), header.bottom()), role(QPalette::Dark)) << when;
        EXPECT_EQ(image.pixelColor(header.center().x(), header.bottom() + 1), kBlack) << when;
        EXPECT_EQ(image.pixelColor(lists.rowAt(1).x(), lists.grid->cellRect(4, 1).bottom() + 1), kSilver)
            << when;
        // The edge is two pixels thick, Dark outside and Shadow inside at the top left. (469, 222)
        // is the last pixel of 470 x 223.
        EXPECT_EQ(image.pixelColor(0, 0), role(QPalette::Dark)) << when;
        EXPECT_EQ(image.pixelColor(1, 1), role(QPalette::Shadow)) << when;
        EXPECT_EQ(image.pixelColor(469, 222), role(QPalette::Light)) << when;
    };
    EXPECT_EQ(lists.grid->cellRect(0, 0).topLeft(), QPoint(2, 2));  // inside the edge
    check("focused");
    lists.grid->clearFocus();
    check("not focused");
}

TEST(StringGrid, RowSelectOwnDrawingClipsText) {
    Lists lists(3);
    lists.grid->setCell(1, 2, QStringLiteral("WWWWWWWWWWWWWWWWWWWW"));  // far wider than 50 pixels
    const QImage image = lists.grid->grab().toImage();
    // Lines come first: text running out of its cell would cover the line after it.
    const QRect cell = lists.grid->cellRect(1, 2);
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        ASSERT_EQ(image.pixelColor(cell.right() + 1, y), kSilver) << y;
    int inked = 0;  // the text is there, inside its cell
    // Row 2 is not the current one, row 1 is, so its background is white and any other colour in
    // the cell is text.
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x) inked += image.pixelColor(x, y) != kWhite;
    EXPECT_GT(inked, 0);
}

TEST(StringGrid, RowSelectMoves) {
    struct Case {
        const char* name;
        int from;
        std::function<void(Lists&)> act;
        // topRow is the first list row in view. Eleven rows fit, so making 29 current puts 19 on
        // top, and 25 puts 15. Page down moves the row and the view together by ten, from 1 to 11.
        int row, topRow;
    };
    const auto key = [](Qt::Key k, Qt::KeyboardModifiers m = {}) {
        return [=](Lists& l) { QTest::keyClick(l.grid, k, m); };
    };
    const Case cases[] = {
        {"down", 1, key(Qt::Key_Down), 2, 1},
        {"up from first row", 1, key(Qt::Key_Up), 1, 1},
        {"right moves no row", 3, key(Qt::Key_Right), 3, 1},
        {"end", 1, key(Qt::Key_End), 29, 19},
        {"home", 29, key(Qt::Key_Home), 1, 1},
        {"page down", 1, key(Qt::Key_PageDown), 11, 11},
        {"page up", 11, key(Qt::Key_PageUp), 1, 1},
        {"ctrl end", 1, key(Qt::Key_End, Qt::ControlModifier), 29, 19},
        {"wheel down", 4, [](Lists& l) { sendWheel(l.grid, -120); }, 5, 1},
        {"wheel up", 4, [](Lists& l) { sendWheel(l.grid, 120); }, 3, 1},
        {"press on a list row", 1,
         [](Lists& l) { QTest::mouseClick(l.grid, Qt::LeftButton, {}, l.grid->cellRect(0, 6).center()); }, 6,
         1},
        {"press on the header", 4,
         [](Lists& l) { QTest::mouseClick(l.grid, Qt::LeftButton, {}, l.rowAt(0)); }, 4, 1},
        {"press right of the last column", 4,
         [](Lists& l) { QTest::mouseClick(l.grid, Qt::LeftButton, {}, QPoint(464, l.rowAt(6).y())); }, 4, 1},
        {"set row far down", 1, [](Lists& l) { l.grid->setRow(25); }, 25, 15},
        {"drag down the rows", 2,
         [](Lists& l) {
             QTest::mousePress(l.grid, Qt::LeftButton, {}, l.rowAt(3));
             QTest::mouseMove(l.grid, l.rowAt(4));
             QTest::mouseMove(l.grid, l.rowAt(5));
             QTest::mouseRelease(l.grid, Qt::LeftButton, {}, l.rowAt(5));
         },
         5, 1},
    };
    for (const Case& c : cases) {
        Lists lists(30);
        lists.grid->setRow(c.from);
        c.act(lists);
        EXPECT_EQ(lists.grid->row(), c.row) << c.name;
        EXPECT_EQ(lists.grid->topRow(), c.topRow) << c.name;
        EXPECT_EQ(lists.grid->col(), 0) << c.name;
    }
}

TEST(StringGrid, RowSelectPressBelowTheLastRowMovesNothing) {
    Lists lists(4);
    lists.grid->setRow(2);
    QTest::mouseClick(lists.grid, Qt::LeftButton, {}, QPoint(100, 150));
    EXPECT_EQ(lists.grid->row(), 2);
}

TEST(StringGrid, RowSelectDoubleClick) {
    Lists lists(10);
    lists.grid->setRow(2);
    QTest::mouseClick(lists.grid, Qt::LeftButton, {}, lists.rowAt(3));
    QTest::mouseDClick(lists.grid, Qt::LeftButton, {}, lists.rowAt(3));
    QTest::mouseRelease(lists.grid, Qt::LeftButton, {}, lists.rowAt(3));
    EXPECT_EQ(lists.dblClicks, 1);
    EXPECT_EQ(lists.grid->row(), 3);
    // The second press alone moves nothing, on a row or on the header.
    QTest::mouseDClick(lists.grid, Qt::LeftButton, {}, lists.rowAt(6));
    QTest::mouseDClick(lists.grid, Qt::LeftButton, {}, lists.rowAt(0));
    // Both count, the one on the header too, so the handler is called even when no list row was
    // hit.
    EXPECT_EQ(lists.dblClicks, 3);
    EXPECT_EQ(lists.grid->row(), 3);
}

TEST(StringGrid, RowSelectSetRowOutOfRange) {
    Lists lists(4);
    lists.grid->setRow(2);
    for (int row : {-1, 4, 100}) {
        try {
            lists.grid->setRow(row);
            ADD_FAILURE() << row << ": no error";
        } catch (const EInvalidGridOperation& error) {
            EXPECT_EQ(error.message(), "Grid index out of range") << row;
        }
        EXPECT_EQ(lists.grid->row(), 2) << row;
    }
    lists.grid->setRow(2);  // already current: nothing
    EXPECT_EQ(lists.grid->row(), 2);
}

TEST(StringGrid, RowSelectLoweringRowCount) {
    struct Case {
        const char* name;
        int from, count;
        int row, topRow;
    };
    // If the current row is gone, the last one left takes its place: 29 becomes 9 of 10 rows or 19
    // of 20. The view goes back only as far as needed to stay full: nine list rows all fit, so it
    // starts at 1; with 19, rows 9 to 19 fill the eleven places.
    const Case cases[] = {
        {"current row stays", 5, 10, 5, 1},
        {"last row removed", 3, 3, 2, 1},
        {"scrolled to the end", 29, 10, 9, 1},
        {"scrolled, still long", 29, 20, 19, 9},
    };
    for (const Case& c : cases) {
        Lists lists(30);
        lists.grid->setRow(c.from);
        lists.grid->setRowCount(c.count);
        EXPECT_EQ(lists.grid->row(), c.row) << c.name;
        EXPECT_EQ(lists.grid->topRow(), c.topRow) << c.name;
        // Row 29 lies beyond every new count, yet its text is still there.
        EXPECT_EQ(lists.grid->cell(0, 29), "List 29") << c.name;
    }
}
