/*
 * Draws a scrolling grid of text cells with fixed leading columns and rows, and moves a current
 * cell through it. Geometry is worked out on demand: cols() and rows() each build an Axis from the
 * present counts, sizes, scroll position and inner area, and painting, hit testing, invalidation
 * and scrolling all ask it. Mouse, repeat timer, keys and wheel lead to moveCurrent, which asks
 * onSelectCell first and then scrolls the new cell into view. Painting binds canvas_ to the
 * painter just while the cells are drawn, so onDrawCell handlers can draw through it.
 */
#include "stringgrid.h"

#include "dispatch.h"
#include "errors.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>

namespace platform {

namespace {

constexpr int kRepeatMs = 60;
// Wheel rotation, in the eighths of a degree Qt reports, that moves the current cell by one row.
constexpr int kNotch = 120;

// A size from the list of sizes set, -1 or beyond it the default.
int sizeAt(const std::vector<int>& sizes, int defaultSize, int i) {
    return i >= 0 && i < static_cast<int>(sizes.size()) && sizes[i] >= 0 ? sizes[i] : defaultSize;
}

}  // namespace

// Does nothing while no painter is bound, which for the grid's canvas means outside the cell loop
// of paintEvent.
void Canvas::fillRect(const QRect& rect) {
    if (painter) painter->fillRect(rect, brushColor);
}

// The point is the top left corner of the text, whereas drawText wants the baseline, hence the
// added ascent. The brush colour fills just the text's own box.
void Canvas::textOut(int x, int y, const QString& text) {
    if (!painter) return;
    const QFontMetrics metrics = painter->fontMetrics();
    painter->fillRect(QRect(x, y, metrics.horizontalAdvance(text), metrics.height()), brushColor);
    painter->setPen(fontColor);
    painter->drawText(QPoint(x, y + metrics.ascent()), text);
}

StringGrid::StringGrid(QWidget* parent) : Control<QWidget>(parent) {
    // Qt then clears no background before a paint, so paintEvent has to cover the border, lines,
    // cells and leftover area itself. With default drawing off, the cell interiors are up to the
    // onDrawCell handler.
    setAttribute(Qt::WA_OpaquePaintEvent);
    repeat_.setInterval(kRepeatMs);
    connect(&repeat_, &QTimer::timeout, this, &StringGrid::autoRepeatTick);
}

void StringGrid::setColCount(int count) {
    count = std::max(1, count);
    if (count == colCount_) return;
    colCount_ = count;
    // Until moveCurrent has succeeded once, the current cell follows the first scrolling column,
    // or the last column if there is none: with one fixed column, a count of 5 gives column 1 and
    // a count of 1 gives column 0.
    if (!currentMoved_) col_ = std::min(fixedCols_, count - 1);
    col_ = std::min(col_, count - 1);
    setView(leftCol_, topRow_);
    update();
}

void StringGrid::setRowCount(int count) {
    count = std::max(1, count);
    if (count == rowCount_) return;
    rowCount_ = count;
    if (!currentMoved_) row_ = std::min(fixedRows_, count - 1);
    row_ = std::min(row_, count - 1);
    setView(leftCol_, topRow_);
    scrollIntoView();
    update();
}

void StringGrid::setFixedRows(int rows) {
    rows = std::max(0, rows);
    if (rows == fixedRows_) return;
    // Must be read before fixedRows_ changes. A view that stood at the first scrolling row stays
    // there under the new count; a scrolled view moves only if its top row has become fixed, since
    // visible() would otherwise list that row twice.
    const bool unscrolled = topRow_ == fixedRows_;
    fixedRows_ = rows;
    if (unscrolled || topRow_ < rows) topRow_ = rows;
    if (!currentMoved_ || row_ < rows) row_ = std::min(rows, rowCount_ - 1);
    update();
}

void StringGrid::setFixedCols(int cols) {
    cols = std::max(0, cols);
    if (cols == fixedCols_) return;
    const bool unscrolled = leftCol_ == fixedCols_;
    fixedCols_ = cols;
    if (unscrolled || leftCol_ < cols) leftCol_ = cols;
    if (!currentMoved_ || col_ < cols) col_ = std::min(cols, colCount_ - 1);
    update();
}

void StringGrid::setDefaultColWidth(int width) {
    defaultColWidth_ = std::max(0, width);
    // Widths set for single columns are dropped too, so every column takes the new default.
    colWidths_.clear();
    update();
}

void StringGrid::setDefaultRowHeight(int height) {
    defaultRowHeight_ = std::max(0, height);
    rowHeights_.clear();
    update();
}

int StringGrid::colWidth(int col) const { return sizeAt(colWidths_, defaultColWidth_, col); }

void StringGrid::setColWidth(int col, int width) {
    if (col < 0) return;
    width = std::max(0, width);
    if (width == colWidth(col)) return;
    // The columns skipped over get -1 and so keep following the default: setting column 4 first
    // stores four times -1, then its width. The column may lie beyond the present column count.
    if (col >= static_cast<int>(colWidths_.size())) colWidths_.resize(col + 1, -1);
    colWidths_[col] = width;
    update();
}

int StringGrid::rowHeight(int row) const { return sizeAt(rowHeights_, defaultRowHeight_, row); }

void StringGrid::setRowHeight(int row, int height) {
    if (row < 0) return;
    height = std::max(0, height);
    if (height == rowHeight(row)) return;
    if (row >= static_cast<int>(rowHeights_.size())) rowHeights_.resize(row + 1, -1);
    rowHeights_[row] = height;
    update();
}

// Only negative indexes throw. A position that was never stored reads as empty text, even outside
// the grid's present size.
QString StringGrid::cell(int col, int row) const {
    if (row < 0) throw EListError(row);
    if (col < 0) throw EListError(col);
    if (row >= static_cast<int>(cells_.size())) return {};
    const QStringList& texts = cells_[row];
    return col < texts.size() ? texts[col] : QString();
}

void StringGrid::setCell(int col, int row, const QString& text) { setCells(col, row, {&text, 1}); }

void StringGrid::setCells(int col, int row, std::span<const QString> texts) {
    if (row < 0) throw EListError(row);
    if (col < 0) throw EListError(col);
    // The index checks come first, so a negative index throws even for an empty run.
    if (texts.empty()) return;
    if (row >= static_cast<int>(cells_.size())) cells_.resize(row + 1);
    QStringList& stored = cells_[row];
    // Storage grows to what is written, independently of the row and column counts. Three texts
    // from column 2 give last = 4, so the row is enlarged to at least 5 entries and shorter runs
    // leave later texts alone.
    const int last = col + static_cast<int>(texts.size()) - 1;
    if (stored.size() <= last) stored.resize(last + 1);
    std::copy(texts.begin(), texts.end(), stored.begin() + col);
    invalidateCells(col, last, row);
}

void StringGrid::setCol(int col) {
    if (col == col_) return;
    if (col < 0 || col >= colCount_) throw EInvalidGridOperation();
    // The onSelectCell handler may refuse the move, in which case the current column stays as it
    // was and the caller gets no error.
    moveCurrent(col, row_);
}

void StringGrid::setRow(int row) {
    if (row == row_) return;
    if (row < 0 || row >= rowCount_) throw EInvalidGridOperation();
    moveCurrent(col_, row);
}

void StringGrid::setDefaultDrawing(bool on) {
    defaultDrawing_ = on;
    update();
}

void StringGrid::setRowSelect(bool on) {
    rowSelect_ = on;
    update();
}

void StringGrid::setSunkenBorder(bool on) {
    sunkenBorder_ = on;
    update();
}

void StringGrid::setBackground(const QColor& colour) {
    background_ = colour;
    update();
}

QRect StringGrid::inside() const {
    const int b = border();
    return rect().adjusted(b, b, -b, -b);
}

int StringGrid::Axis::size(int i) const { return sizeAt(*sizes, defaultSize, i); }

// Every index takes its size plus one pixel for the line after it, so two fixed columns of 20 take
// 42 pixels.
int StringGrid::Axis::fixedExtent() const {
    int extent = 0;
    for (int i = 0; i < fixed; ++i) extent += size(i) + 1;
    return extent;
}

// Lists the fixed indexes and then those from first on, in screen order. The last one may run past
// end and keeps its full size, so the painter's clip has to cut it.
std::vector<StringGrid::Span> StringGrid::Axis::visible() const {
    std::vector<Span> spans;
    int at = begin;
    for (int i = 0; i < fixed && i < count && at < end; ++i) {
        spans.push_back({i, at, size(i)});
        at += size(i) + 1;
    }
    for (int i = first; i < count && at < end; ++i) {
        spans.push_back({i, at, size(i)});
        at += size(i) + 1;
    }
    return spans;
}

bool StringGrid::Axis::span(int index, Span& out) const {
    // Indexes between the fixed ones and first are scrolled off and have no place on the screen.
    if (index < 0 || index >= count || (index >= fixed && index < first)) return false;
    int at = begin;
    if (index < fixed) {
        for (int i = 0; i < index; ++i) at += size(i) + 1;
    } else {
        at += fixedExtent();
        for (int i = first; i < index; ++i) at += size(i) + 1;
    }
    if (at >= end) return false;
    out = {index, at, size(index)};
    return true;
}

bool StringGrid::Axis::indexAt(int pixel, int& index) const {
    int at = begin;
    const auto holds = [&](int i) {
        const int s = size(i);
        // The line after a cell counts as part of it: a cell at 10 of size 20 holds pixels 10 to
        // 30, and the next one starts at 31.
        if (pixel >= at && pixel <= at + s) {
            index = i;
            return true;
        }
        at += s + 1;
        return false;
    };
    for (int i = 0; i < fixed && i < count && at < end; ++i)
        if (holds(i)) return true;
    for (int i = first; i < count && at < end; ++i)
        if (holds(i)) return true;
    return false;
}

// Finds the last scrolling index shown whole, or first - 1 if there is none; its trailing line
// need not fit. The boundary is the pixel after that line. With begin 0, end 100, one fixed index
// of 20, first 1 and sizes of 30, cells start at 21, 52 and 83; the third would end at 113, so the
// result is 2 and the boundary 83.
int StringGrid::Axis::lastWhole(int* boundary) const {
    int last = first - 1;
    int after = begin + fixedExtent();
    for (const Span& s : visible()) {
        if (s.index < fixed || s.start + s.size > end) continue;
        last = s.index;
        after = s.start + s.size + 1;
    }
    if (boundary) *boundary = after;
    return last;
}

// Tells which way a held drag should move: back over the fixed part or before it, forward from the
// boundary on, which includes a cell that is cut off. With the numbers of the example above,
// pixels below 21 give -1, those from 83 on give 1, and those between give 0.
int StringGrid::Axis::dragStep(int pixel) const {
    int boundary = 0;
    lastWhole(&boundary);
    if (pixel < begin + fixedExtent()) return -1;
    return pixel >= boundary ? 1 : 0;
}

// The furthest scroll position: walks back from the last index for as long as the cells still fit
// whole. Lines count between cells but not after the last. With 100 pixels available and sizes of
// 30 the totals run 30, 61, 92, 123, so three fit and a count of 10 gives 7. A last cell too big
// to fit is still returned.
int StringGrid::Axis::maxFirst() const {
    if (count - 1 < fixed) return fixed;
    const int avail = end - begin - fixedExtent();
    int firstIndex = count - 1, total = size(firstIndex);
    while (firstIndex - 1 >= fixed && total + 1 + size(firstIndex - 1) <= avail) {
        total += 1 + size(firstIndex - 1);
        --firstIndex;
    }
    return firstIndex;
}

// Moves the view as little as possible. A fixed index, or one already whole, leaves first alone,
// and one before first becomes first. With 100 pixels available, sizes of 30 and first at 1, index
// 5 would end at 154, so the walk back from it gives a new first of 3.
int StringGrid::Axis::firstShowing(int index) const {
    if (index < fixed) return first;
    if (index < first) return index;
    const int avail = end - begin - fixedExtent();
    int total = 0;
    for (int i = first; i < index; ++i) total += size(i) + 1;
    if (total + size(index) <= avail) return first;
    // The smallest first index that shows it whole.
    int firstIndex = index;
    total = size(index);
    while (firstIndex - 1 >= fixed && total + 1 + size(firstIndex - 1) <= avail) {
        total += 1 + size(firstIndex - 1);
        --firstIndex;
    }
    return firstIndex;
}

StringGrid::Axis StringGrid::cols() const {
    const QRect in = inside();
    // QRect's right() is the last pixel inside, while an Axis ends one past it. The sizes are
    // passed by pointer, but counts and scroll position are copied, so a new Axis is needed after
    // either changes.
    return {colCount_, fixedCols_, leftCol_, in.left(), in.right() + 1, &colWidths_, defaultColWidth_};
}

StringGrid::Axis StringGrid::rows() const {
    const QRect in = inside();
    return {rowCount_, fixedRows_, topRow_, in.top(), in.bottom() + 1, &rowHeights_, defaultRowHeight_};
}

// The outputs are written only on success. Points on the border, or past the last cell, hit
// nothing.
bool StringGrid::cellAt(const QPoint& point, int& col, int& row) const {
    if (!inside().contains(point)) return false;
    int c = 0, r = 0;
    if (!cols().indexAt(point.x(), c) || !rows().indexAt(point.y(), r)) return false;
    col = c;
    row = r;
    return true;
}

QRect StringGrid::cellRect(int col, int row) const {
    Span c{}, r{};
    if (!cols().span(col, c) || !rows().span(row, r)) return {};
    return QRect(c.start, r.start, c.size, r.size);
}

void StringGrid::invalidateCell(int col, int row) { invalidateCells(col, col, row); }

void StringGrid::invalidateCells(int firstCol, int lastCol, int row) {
    // A hidden widget is painted when shown, and Qt repaints it when updates are enabled again, so
    // long runs of setCell can skip the geometry work.
    if (!isVisible() || !updatesEnabled()) return;
    Span r{};
    const Axis columns = cols();
    if (!rows().span(row, r) || r.size <= 0) return;
    // Cells that lie side by side on the screen, lines included, make one rectangle.
    QRect pending;
    // Columns that are scrolled off or have no width are skipped, so neighbours on the screen need
    // not be neighbours by index: fixed column 0 joins column 5 when 1 to 4 are scrolled away.
    // Each rectangle includes its line, so adjoining ones meet exactly.
    for (int c = firstCol; c <= lastCol; ++c) {
        Span s{};
        if (!columns.span(c, s) || s.size <= 0) continue;
        const QRect rect(s.start, r.start, s.size + 1, r.size + 1);
        if (pending.isValid() && rect.left() == pending.right() + 1) {
            pending.setRight(rect.right());
            continue;
        }
        if (pending.isValid()) update(pending);
        pending = rect;
    }
    if (pending.isValid()) update(pending);
}

void StringGrid::invalidateCurrent() {
    if (!isVisible() || !updatesEnabled()) return;
    if (!rowSelect_) {
        invalidateCell(col_, row_);
        return;
    }
    Span r{};
    if (rows().span(row_, r)) update(QRect(inside().left(), r.start, inside().width(), r.size + 1));
}

// Asks before anything changes; a false result from fire or a cleared canSelect leaves the cell
// and the view alone. invalidateCurrent reads col_ and row_, so it has to run once before the
// assignment for the old cell and once after it for the new one. Scrolling comes last because it
// works from the new position.
bool StringGrid::moveCurrent(int col, int row) {
    bool canSelect = true;
    if (!fire(onSelectCell, this, col, row, canSelect) || !canSelect) return false;
    invalidateCurrent();
    col_ = col;
    row_ = row;
    currentMoved_ = true;
    invalidateCurrent();
    scrollIntoView();
    return true;
}

void StringGrid::scrollIntoView() {
    // With whole rows selected the current column does not matter, so the view keeps its
    // horizontal position.
    const int left = rowSelect_ ? leftCol_ : cols().firstShowing(col_);
    setView(left, rows().firstShowing(row_));
}

void StringGrid::setView(int leftCol, int topRow) {
    // Callers may pass positions out of range, such as one above the top. The lower limit keeps
    // fixed cells out of the scrolling part, and maxFirst stops the view once the last cell is
    // shown whole.
    leftCol = std::clamp(leftCol, fixedCols_, std::max(fixedCols_, cols().maxFirst()));
    topRow = std::clamp(topRow, fixedRows_, std::max(fixedRows_, rows().maxFirst()));
    if (leftCol == leftCol_ && topRow == topRow_) return;
    leftCol_ = leftCol;
    topRow_ = topRow;
    update();
}

void StringGrid::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect in = inside();
    const QPalette& pal = palette();
    if (sunkenBorder_) {
        const auto frame = [&painter](const QRect& r, const QColor& topLeft, const QColor& bottomRight) {
            painter.fillRect(QRect(r.left(), r.top(), r.width() - 1, 1), topLeft);
            painter.fillRect(QRect(r.left(), r.top(), 1, r.height() - 1), topLeft);
            painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
            painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
        };
        frame(rect(), pal.color(QPalette::Dark), pal.color(QPalette::Light));
        frame(rect().adjusted(1, 1, -1, -1), pal.color(QPalette::Shadow), pal.color(QPalette::Midlight));
    }
    // Keeps cells and lines that run past the inner area from painting over the border.
    painter.setClipRect(in);
    painter.setFont(font());

    const std::vector<Span> colSpans = cols().visible();
    const std::vector<Span> rowSpans = rows().visible();
    const QColor silver(192, 192, 192);
    const QColor fixedLine(0, 0, 0);
    const QColor line = background_ == silver ? QColor(128, 128, 128) : silver;
    // Each cell owns the line to its right and the line below it, corner included.
    for (const Span& r : rowSpans) {
        for (const Span& c : colSpans) {
            const QColor& colour = isFixed(c.index, r.index) ? fixedLine : line;
            painter.fillRect(QRect(c.start + c.size, r.start, 1, r.size + 1), colour);
            painter.fillRect(QRect(c.start, r.start + r.size, c.size + 1, 1), colour);
        }
    }

    const QRegion& damage = event->region();
    const bool focused = hasFocus();
    canvas_.painter = &painter;
    for (const Span& r : rowSpans) {
        for (const Span& c : colSpans) {
            const QRect cellArea(c.start, r.start, c.size, r.size);
            // The cell is widened by its own lines before the test. Cells outside the damaged
            // region are not drawn, and onDrawCell is not called for them.
            if (!damage.intersects(cellArea.adjusted(0, 0, 1, 1))) continue;
            GridDrawState state;
            state.fixed = isFixed(c.index, r.index);
            const bool current = c.index == col_ && r.index == row_;
            // Row selection marks every scrolling cell of the current row as selected, but the
            // focused state still belongs to the one current cell.
            state.selected = rowSelect_ ? r.index == row_ && !state.fixed : current;
            state.focused = current && focused;
            if (defaultDrawing_) drawCellDefault(painter, c.index, r.index, cellArea, state);
            // The handler draws over the default drawing and, when that is on, finds the cell's
            // default colours already in canvas_.
            fire(onDrawCell, this, c.index, r.index, cellArea, state);
        }
    }
    // The painter is local to this call, so the canvas must not keep pointing at it.
    canvas_.painter = nullptr;

    // The area without cells is filled in two parts: a full-height strip right of the last column,
    // then what remains below the last row.
    const int right = colSpans.empty() ? in.left() : colSpans.back().start + colSpans.back().size + 1;
    const int bottom = rowSpans.empty() ? in.top() : rowSpans.back().start + rowSpans.back().size + 1;
    painter.fillRect(QRect(right, in.top(), in.right() + 1 - right, in.height()), background_);
    painter.fillRect(QRect(in.left(), bottom, right - in.left(), in.bottom() + 1 - bottom), background_);
}

void StringGrid::drawCellDefault(QPainter& painter, int col, int row, const QRect& rect,
                                 GridDrawState state) {
    const QPalette& pal = palette();
    if (state.fixed) {
        canvas_.brushColor = pal.color(QPalette::Button);
        canvas_.fontColor = pal.color(QPalette::ButtonText);
    } else if (state.selected) {
        canvas_.brushColor = pal.color(QPalette::Highlight);
        canvas_.fontColor = pal.color(QPalette::HighlightedText);
    } else {
        canvas_.brushColor = background_;
        canvas_.fontColor = pal.color(QPalette::Text);
    }
    // The clip to the cell keeps long text out of its neighbours. It is undone at the end, or the
    // following cells would be clipped to this one.
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.fillRect(rect, canvas_.brushColor);
    painter.setPen(canvas_.fontColor);
    painter.drawText(QPoint(rect.left() + 2, rect.top() + 2 + painter.fontMetrics().ascent()),
                     cell(col, row));
    if (state.fixed) {
        const QColor light = pal.color(QPalette::Light);
        const QColor dark = pal.color(QPalette::Dark);
        painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), light);
        painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), light);
        // Drawn after the light edges, so the lower left and upper right corners end up dark.
        painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), dark);
        painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), dark);
    }
    painter.restore();
}

void StringGrid::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    event->accept();
    if (event->button() != Qt::LeftButton) return;
    const QPoint point = event->position().toPoint();
    int c = 0, r = 0;
    if (!cellAt(point, c, r) || isFixed(c, r)) return;
    // The drag is set up before moveCurrent because its handler may take the focus away.
    // focusOutEvent then ends the drag, and it stays ended.
    dragging_ = true;
    lastMouse_ = point;
    repeat_.start();
    moveCurrent(rowSelect_ ? col_ : c, r);
}

void StringGrid::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) return;
    // The button was released without the grid hearing of it, so the drag ends here.
    if (!(event->buttons() & Qt::LeftButton)) {
        endDrag();
        return;
    }
    dragTo(event->position().toPoint());
}

void StringGrid::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !dragging_) return;
    // The release point still counts as a move, since the pointer may have reached another cell
    // after the last move event.
    dragTo(event->position().toPoint());
    endDrag();
}

// The release that follows finds dragging_ false and does nothing.
void StringGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    event->accept();
    if (event->button() != Qt::LeftButton) return;
    // The second press counts only as a double-click: it moves nothing and starts no drag.
    endDrag();
    fire(onDblClick, this);
}

void StringGrid::dragTo(const QPoint& point) {
    // Stored even when the point hits no cell: autoRepeatTick uses it to go on scrolling while the
    // pointer rests outside.
    lastMouse_ = point;
    int c = 0, r = 0;
    if (!cellAt(point, c, r) || isFixed(c, r)) return;
    if (rowSelect_) c = col_;
    if (c == col_ && r == row_) return;
    moveCurrent(c, r);
}

void StringGrid::endDrag() {
    dragging_ = false;
    repeat_.stop();
}

void StringGrid::autoRepeatTick() {
    if (!dragging_) {
        repeat_.stop();
        return;
    }
    // Each tick moves the current cell by at most one in each direction, and moveCurrent scrolls
    // after it. A pointer held below the last whole row therefore walks down row by row until the
    // last one.
    const int dc = rowSelect_ ? 0 : cols().dragStep(lastMouse_.x());
    const int dr = rows().dragStep(lastMouse_.y());
    const int c = std::clamp(col_ + dc, fixedCols_, colCount_ - 1);
    const int r = std::clamp(row_ + dr, fixedRows_, rowCount_ - 1);
    if (c != col_ || r != row_) moveCurrent(c, r);
}

void StringGrid::keyPressEvent(QKeyEvent* event) {
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // A page is one less than the number of whole cells, so one of them stays in view: with rows 5
    // to 14 whole it is 14 - 5 = 9. The minimum of 1 keeps the keys working when hardly anything
    // fits.
    const int pageCols = std::max(1, cols().lastWhole() - leftCol_);
    const int pageRows = std::max(1, rows().lastWhole() - topRow_);
    int c = col_, r = row_, left = leftCol_, top = topRow_;
    switch (event->key()) {
        case Qt::Key_Up:
            if (ctrl)
                --top;  // scrolls the view only
            else
                --r;
            break;
        case Qt::Key_Down:
            if (ctrl)
                ++top;
            else
                ++r;
            break;
        case Qt::Key_Left:
            if (ctrl) {
                c -= pageCols;
                left -= pageCols;
            } else {
                --c;
            }
            break;
        case Qt::Key_Right:
            if (ctrl) {
                c += pageCols;
                left += pageCols;
            } else {
                ++c;
            }
            break;
        case Qt::Key_PageUp:
            if (ctrl) {
                r = fixedRows_;
            } else {
                r -= pageRows;
                top -= pageRows;
            }
            break;
        case Qt::Key_PageDown:
            if (ctrl) {
                r = rowCount_ - 1;
            } else {
                r += pageRows;
                top += pageRows;
            }
            break;
        case Qt::Key_Home:
            if (ctrl) {
                c = fixedCols_;
                r = fixedRows_;
            } else if (rowSelect_) {
                r = fixedRows_;
            } else {
                c = fixedCols_;
            }
            break;
        case Qt::Key_End:
            if (ctrl) {
                c = colCount_ - 1;
                r = rowCount_ - 1;
            } else if (rowSelect_) {
                r = rowCount_ - 1;
            } else {
                c = colCount_ - 1;
            }
            break;
        default:
            // Left to the form: Esc, accelerators, Enter.
            event->ignore();
            return;
    }
    event->accept();
    // With row selection the keys change neither the current column nor the horizontal scroll
    // position.
    if (rowSelect_) {
        c = col_;
        left = leftCol_;
    }
    // Page keys move the view whatever the select-cell answer.
    setView(left, top);
    // Page steps may overshoot and are cut to the scrolling cells here. If the cell stays the
    // same, as with Ctrl+Up and Ctrl+Down, moveCurrent is not called, so nothing scrolls the view
    // back to it.
    c = std::clamp(c, fixedCols_, colCount_ - 1);
    r = std::clamp(r, fixedRows_, rowCount_ - 1);
    if (c != col_ || r != row_) moveCurrent(c, r);
}

void StringGrid::wheelEvent(QWheelEvent* event) {
    // Without focus the event is left to the parent widget.
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    event->accept();
    // Small deltas add up over several events: two of 60 make one step, and one of 300 makes two
    // and leaves 60 over.
    wheelDelta_ += event->angleDelta().y();
    while (wheelDelta_ >= kNotch) {
        wheelDelta_ -= kNotch;
        // The notch is used up even at the first row, so turns past the end do not pile up and
        // delay the way back.
        if (row_ > fixedRows_) moveCurrent(col_, row_ - 1);
    }
    while (wheelDelta_ <= -kNotch) {
        wheelDelta_ += kNotch;
        if (row_ < rowCount_ - 1) moveCurrent(col_, row_ + 1);
    }
}

// The focused state is handed to onDrawCell, so the current cell has to be redrawn whenever focus
// comes or goes.
void StringGrid::focusInEvent(QFocusEvent*) { invalidateCurrent(); }

void StringGrid::focusOutEvent(QFocusEvent*) {
    // A box shown from a handler takes the mouse: the drag ends there.
    endDrag();
    invalidateCurrent();
}

}  // namespace platform
