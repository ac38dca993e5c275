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
constexpr int kNotch = 120;

// The smallest first index of the view that shows `index` whole in `avail` pixels.
template <class Size>
int firstShowing(int index, int fixed, int avail, Size size) {
    int first = index, total = size(index);
    while (first - 1 >= fixed && total + 1 + size(first - 1) <= avail) {
        total += 1 + size(first - 1);
        --first;
    }
    return first;
}

// Whether a view starting at `first` shows `index` whole in `avail` pixels.
template <class Size>
bool showsWhole(int index, int first, int avail, Size size) {
    int total = 0;
    for (int i = first; i < index; ++i) {
        total += size(i) + 1;
        if (total > avail) return false;
    }
    return total + size(index) <= avail;
}

}  // namespace

void Canvas::fillRect(const QRect& rect) {
    if (painter) painter->fillRect(rect, brushColor);
}

void Canvas::textOut(int x, int y, const QString& text) {
    if (!painter) return;
    const QFontMetrics metrics = painter->fontMetrics();
    painter->fillRect(QRect(x, y, metrics.horizontalAdvance(text), metrics.height()), brushColor);
    painter->setPen(fontColor);
    painter->drawText(QPoint(x, y + metrics.ascent()), text);
}

StringGrid::StringGrid(QWidget* parent) : Control<QWidget>(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    repeat_.setInterval(kRepeatMs);
    connect(&repeat_, &QTimer::timeout, this, &StringGrid::autoRepeatTick);
}

void StringGrid::setColCount(int count) {
    count = std::max(1, count);
    if (count == colCount_) return;
    colCount_ = count;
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
    colWidths_.clear();
    update();
}

void StringGrid::setDefaultRowHeight(int height) {
    defaultRowHeight_ = std::max(0, height);
    rowHeights_.clear();
    update();
}

int StringGrid::colWidth(int col) const {
    return col >= 0 && col < static_cast<int>(colWidths_.size()) && colWidths_[col] >= 0 ? colWidths_[col]
                                                                                         : defaultColWidth_;
}

void StringGrid::setColWidth(int col, int width) {
    if (col < 0) return;
    width = std::max(0, width);
    if (width == colWidth(col)) return;
    if (col >= static_cast<int>(colWidths_.size())) colWidths_.resize(col + 1, -1);
    colWidths_[col] = width;
    update();
}

int StringGrid::rowHeight(int row) const {
    return row >= 0 && row < static_cast<int>(rowHeights_.size()) && rowHeights_[row] >= 0
               ? rowHeights_[row]
               : defaultRowHeight_;
}

void StringGrid::setRowHeight(int row, int height) {
    if (row < 0) return;
    height = std::max(0, height);
    if (height == rowHeight(row)) return;
    if (row >= static_cast<int>(rowHeights_.size())) rowHeights_.resize(row + 1, -1);
    rowHeights_[row] = height;
    update();
}

QString StringGrid::cell(int col, int row) const {
    if (row < 0) throw EListError(row);
    if (col < 0) throw EListError(col);
    if (row >= static_cast<int>(cells_.size())) return {};
    const QStringList& texts = cells_[row];
    return col < texts.size() ? texts[col] : QString();
}

void StringGrid::setCell(int col, int row, const QString& text) {
    if (row < 0) throw EListError(row);
    if (col < 0) throw EListError(col);
    if (row >= static_cast<int>(cells_.size())) cells_.resize(row + 1);
    QStringList& texts = cells_[row];
    if (texts.size() <= col) texts.resize(col + 1);
    texts[col] = text;
    invalidateCell(col, row);
}

void StringGrid::setCol(int col) {
    if (col == col_) return;
    if (col < 0 || col >= colCount_) throw EInvalidGridOperation();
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

std::vector<StringGrid::Span> StringGrid::visibleCols() const {
    std::vector<Span> spans;
    const QRect in = inside();
    int x = in.left();
    for (int c = 0; c < fixedCols_ && c < colCount_ && x <= in.right(); ++c) {
        spans.push_back({c, x, colWidth(c)});
        x += colWidth(c) + 1;
    }
    for (int c = leftCol_; c < colCount_ && x <= in.right(); ++c) {
        spans.push_back({c, x, colWidth(c)});
        x += colWidth(c) + 1;
    }
    return spans;
}

std::vector<StringGrid::Span> StringGrid::visibleRows() const {
    std::vector<Span> spans;
    const QRect in = inside();
    int y = in.top();
    for (int r = 0; r < fixedRows_ && r < rowCount_ && y <= in.bottom(); ++r) {
        spans.push_back({r, y, rowHeight(r)});
        y += rowHeight(r) + 1;
    }
    for (int r = topRow_; r < rowCount_ && y <= in.bottom(); ++r) {
        spans.push_back({r, y, rowHeight(r)});
        y += rowHeight(r) + 1;
    }
    return spans;
}

int StringGrid::lastWholeCol(int* boundary) const {
    const QRect in = inside();
    int last = leftCol_ - 1;
    int end = in.left();
    for (int c = 0; c < fixedCols_; ++c) end += colWidth(c) + 1;
    for (const Span& s : visibleCols()) {
        if (s.index < fixedCols_ || s.start + s.size > in.right() + 1) continue;
        last = s.index;
        end = s.start + s.size + 1;
    }
    if (boundary) *boundary = end;
    return last;
}

int StringGrid::lastWholeRow(int* boundary) const {
    const QRect in = inside();
    int last = topRow_ - 1;
    int end = in.top();
    for (int r = 0; r < fixedRows_; ++r) end += rowHeight(r) + 1;
    for (const Span& s : visibleRows()) {
        if (s.index < fixedRows_ || s.start + s.size > in.bottom() + 1) continue;
        last = s.index;
        end = s.start + s.size + 1;
    }
    if (boundary) *boundary = end;
    return last;
}

int StringGrid::maxLeftCol() const {
    int fixedWidth = 0;
    for (int c = 0; c < fixedCols_; ++c) fixedWidth += colWidth(c) + 1;
    if (colCount_ - 1 < fixedCols_) return fixedCols_;
    return firstShowing(colCount_ - 1, fixedCols_, inside().width() - fixedWidth,
                        [this](int c) { return colWidth(c); });
}

int StringGrid::maxTopRow() const {
    int fixedHeight = 0;
    for (int r = 0; r < fixedRows_; ++r) fixedHeight += rowHeight(r) + 1;
    if (rowCount_ - 1 < fixedRows_) return fixedRows_;
    return firstShowing(rowCount_ - 1, fixedRows_, inside().height() - fixedHeight,
                        [this](int r) { return rowHeight(r); });
}

bool StringGrid::cellAt(const QPoint& point, int& col, int& row) const {
    if (!inside().contains(point)) return false;
    const auto inSpan = [](const std::vector<Span>& spans, int p, int& index) {
        for (const Span& s : spans) {
            if (p >= s.start && p <= s.start + s.size) {
                index = s.index;
                return true;
            }
        }
        return false;
    };
    int c = 0, r = 0;
    if (!inSpan(visibleCols(), point.x(), c) || !inSpan(visibleRows(), point.y(), r)) return false;
    col = c;
    row = r;
    return true;
}

QRect StringGrid::cellRect(int col, int row) const {
    const auto cols = visibleCols();
    const auto rows = visibleRows();
    const auto c = std::find_if(cols.begin(), cols.end(), [col](const Span& s) { return s.index == col; });
    const auto r = std::find_if(rows.begin(), rows.end(), [row](const Span& s) { return s.index == row; });
    if (c == cols.end() || r == rows.end()) return {};
    return QRect(c->start, r->start, c->size, r->size);
}

void StringGrid::invalidateCell(int col, int row) {
    if (!isVisible() || !updatesEnabled()) return;
    const QRect rect = cellRect(col, row);
    if (rect.isValid()) update(rect.adjusted(0, 0, 1, 1));
}

void StringGrid::invalidateCurrent() {
    if (!isVisible() || !updatesEnabled()) return;
    if (!rowSelect_) {
        invalidateCell(col_, row_);
        return;
    }
    for (const Span& s : visibleRows()) {
        if (s.index == row_) update(QRect(inside().left(), s.start, inside().width(), s.size + 1));
    }
}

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
    const QRect in = inside();
    int left = leftCol_, top = topRow_;
    if (!rowSelect_ && col_ >= fixedCols_) {
        int fixedWidth = 0;
        for (int c = 0; c < fixedCols_; ++c) fixedWidth += colWidth(c) + 1;
        const auto width = [this](int c) { return colWidth(c); };
        const int avail = in.width() - fixedWidth;
        if (col_ < left)
            left = col_;
        else if (!showsWhole(col_, left, avail, width))
            left = firstShowing(col_, fixedCols_, avail, width);
    }
    if (row_ >= fixedRows_) {
        int fixedHeight = 0;
        for (int r = 0; r < fixedRows_; ++r) fixedHeight += rowHeight(r) + 1;
        const auto height = [this](int r) { return rowHeight(r); };
        const int avail = in.height() - fixedHeight;
        if (row_ < top)
            top = row_;
        else if (!showsWhole(row_, top, avail, height))
            top = firstShowing(row_, fixedRows_, avail, height);
    }
    setView(left, top);
}

void StringGrid::setView(int leftCol, int topRow) {
    leftCol = std::clamp(leftCol, fixedCols_, std::max(fixedCols_, maxLeftCol()));
    topRow = std::clamp(topRow, fixedRows_, std::max(fixedRows_, maxTopRow()));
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
    painter.setClipRect(in);
    painter.setFont(font());

    const auto cols = visibleCols();
    const auto rows = visibleRows();
    const QColor silver(192, 192, 192);
    const QColor fixedLine(0, 0, 0);
    const QColor line = background_ == silver ? QColor(128, 128, 128) : silver;
    // Each cell owns the line to its right and the line below it, corner included.
    for (const Span& r : rows) {
        for (const Span& c : cols) {
            const QColor& colour = isFixed(c.index, r.index) ? fixedLine : line;
            painter.fillRect(QRect(c.start + c.size, r.start, 1, r.size + 1), colour);
            painter.fillRect(QRect(c.start, r.start + r.size, c.size + 1, 1), colour);
        }
    }

    const QRegion& damage = event->region();
    const bool focused = hasFocus();
    canvas_.painter = &painter;
    for (const Span& r : rows) {
        for (const Span& c : cols) {
            const QRect cellArea(c.start, r.start, c.size, r.size);
            if (!damage.intersects(cellArea.adjusted(0, 0, 1, 1))) continue;
            GridDrawState state;
            state.fixed = isFixed(c.index, r.index);
            const bool current = c.index == col_ && r.index == row_;
            state.selected = rowSelect_ ? r.index == row_ && !state.fixed : current;
            state.focused = current && focused;
            if (defaultDrawing_) drawCellDefault(painter, c.index, r.index, cellArea, state);
            fire(onDrawCell, this, c.index, r.index, cellArea, state);
        }
    }
    canvas_.painter = nullptr;

    const int right = cols.empty() ? in.left() : cols.back().start + cols.back().size + 1;
    const int bottom = rows.empty() ? in.top() : rows.back().start + rows.back().size + 1;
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
    dragging_ = true;
    lastMouse_ = point;
    repeat_.start();
    moveCurrent(rowSelect_ ? col_ : c, r);
}

void StringGrid::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) return;
    if (!(event->buttons() & Qt::LeftButton)) {
        endDrag();
        return;
    }
    dragTo(event->position().toPoint());
}

void StringGrid::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !dragging_) return;
    dragTo(event->position().toPoint());
    endDrag();
}

void StringGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    event->accept();
    if (event->button() != Qt::LeftButton) return;
    // The second press counts only as a double-click: it moves nothing and starts no drag.
    endDrag();
    fire(onDblClick, this);
}

void StringGrid::dragTo(const QPoint& point) {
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
    const QRect in = inside();
    int dc = 0, dr = 0;
    if (!rowSelect_) {
        int start = in.left();
        for (int c = 0; c < fixedCols_; ++c) start += colWidth(c) + 1;
        int boundary = 0;
        lastWholeCol(&boundary);
        if (lastMouse_.x() < start)
            dc = -1;
        else if (lastMouse_.x() >= boundary)
            dc = 1;
    }
    int start = in.top();
    for (int r = 0; r < fixedRows_; ++r) start += rowHeight(r) + 1;
    int boundary = 0;
    lastWholeRow(&boundary);
    if (lastMouse_.y() < start)
        dr = -1;
    else if (lastMouse_.y() >= boundary)
        dr = 1;

    const int c = std::clamp(col_ + dc, fixedCols_, colCount_ - 1);
    const int r = std::clamp(row_ + dr, fixedRows_, rowCount_ - 1);
    if (c != col_ || r != row_) moveCurrent(c, r);
}

void StringGrid::keyPressEvent(QKeyEvent* event) {
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const int pageCols = std::max(1, lastWholeCol() - leftCol_);
    const int pageRows = std::max(1, lastWholeRow() - topRow_);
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
    if (rowSelect_) {
        c = col_;
        left = leftCol_;
    }
    // Page keys move the view whatever the select-cell answer.
    setView(left, top);
    c = std::clamp(c, fixedCols_, colCount_ - 1);
    r = std::clamp(r, fixedRows_, rowCount_ - 1);
    if (c != col_ || r != row_) moveCurrent(c, r);
}

void StringGrid::wheelEvent(QWheelEvent* event) {
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    event->accept();
    wheelDelta_ += event->angleDelta().y();
    while (wheelDelta_ >= kNotch) {
        wheelDelta_ -= kNotch;
        if (row_ > fixedRows_) moveCurrent(col_, row_ - 1);
    }
    while (wheelDelta_ <= -kNotch) {
        wheelDelta_ += kNotch;
        if (row_ < rowCount_ - 1) moveCurrent(col_, row_ + 1);
    }
}

void StringGrid::focusInEvent(QFocusEvent*) { invalidateCurrent(); }

void StringGrid::focusOutEvent(QFocusEvent*) {
    // A box shown from a handler takes the mouse: the drag ends there.
    endDrag();
    invalidateCurrent();
}


}  // namespace platform
