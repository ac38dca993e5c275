#include "stringgrid.h"

#include "dispatch.h"
#include "errors.h"

#include <QPainter>

namespace platform {

void Canvas::fillRect(const QRect& rect) {
    if (painter) painter->fillRect(rect, brushColor);
}
void Canvas::textOut(int x, int y, const QString& text) {
    if (!painter) return;
    painter->setPen(fontColor);
    painter->drawText(QPoint(x, y + painter->fontMetrics().ascent()), text);
}

StringGrid::StringGrid(QWidget* parent) : Control<QWidget>(parent) {}
void StringGrid::setColCount(int count) { colCount_ = count; update(); }
void StringGrid::setRowCount(int count) { rowCount_ = count < 1 ? 1 : count; update(); }
void StringGrid::setFixedRows(int rows) { fixedRows_ = rows; }
void StringGrid::setFixedCols(int cols) { fixedCols_ = cols; }
void StringGrid::setDefaultColWidth(int w) { defaultColWidth_ = w; }
void StringGrid::setDefaultRowHeight(int h) { defaultRowHeight_ = h; }
int StringGrid::colWidth(int col) const {
    return col >= 0 && col < static_cast<int>(colWidths_.size()) && colWidths_[col] >= 0 ? colWidths_[col] : defaultColWidth_;
}
void StringGrid::setColWidth(int col, int width) {
    if (col >= static_cast<int>(colWidths_.size())) colWidths_.resize(col + 1, -1);
    colWidths_[col] = width;
    update();
}
int StringGrid::rowHeight(int) const { return defaultRowHeight_; }
void StringGrid::setRowHeight(int, int) {}
QString StringGrid::cell(int col, int row) const {
    if (row < 0) throw EListError(row);
    if (row >= static_cast<int>(cells_.size())) return {};
    const QStringList& r = cells_[row];
    return col >= 0 && col < r.size() ? r[col] : QString();
}
void StringGrid::setCell(int col, int row, const QString& text) {
    if (row >= static_cast<int>(cells_.size())) cells_.resize(row + 1);
    QStringList& r = cells_[row];
    while (r.size() <= col) r.append(QString());
    r[col] = text;
    update();
}
void StringGrid::setCol(int col) {
    if (col != col_) moveCurrent(col, row_);
}
void StringGrid::setRow(int row) {
    if (row != row_) moveCurrent(col_, row);
}
bool StringGrid::moveCurrent(int col, int row) {
    bool can = true;
    fire(onSelectCell, this, col, row, can);
    if (!can) return false;
    col_ = col;
    row_ = row;
    update();
    return true;
}
bool StringGrid::cellAt(const QPoint&, int&, int&) const { return false; }
QRect StringGrid::cellRect(int, int) const { return {}; }
void StringGrid::scrollIntoView() {}
void StringGrid::invalidateCell(int, int) {}
void StringGrid::autoRepeat() {}
void StringGrid::paintEvent(QPaintEvent*) {}
void StringGrid::mousePressEvent(QMouseEvent*) {}
void StringGrid::mouseMoveEvent(QMouseEvent*) {}
void StringGrid::mouseReleaseEvent(QMouseEvent*) {}
void StringGrid::mouseDoubleClickEvent(QMouseEvent*) {}
void StringGrid::keyPressEvent(QKeyEvent*) {}
void StringGrid::wheelEvent(QWheelEvent*) {}
bool StringGrid::focusNextPrevChild(bool next) { return QWidget::focusNextPrevChild(next); }

}  // namespace platform
