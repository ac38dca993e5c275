// A string grid that paints itself: a cell store, column widths and row heights,
// fixed rows, grid lines, the owner-draw event on a canvas whose colours persist,
// and the current cell with the select-cell question before every move (press,
// drag, auto-repeat timer, keys, wheel, code). Row-select mode and the grid's own
// drawing serve the lists dialog.
#pragma once

#include "control.h"

#include <QColor>
#include <QStringList>
#include <QTimer>
#include <vector>

class QPainter;

namespace platform {

// The drawing surface handed to the owner-draw event. Its fill and text colours
// stay as last set, from cell to cell and from one painting to the next.
class Canvas {
public:
    QColor brushColor = Qt::white;
    QColor fontColor = Qt::black;
    void fillRect(const QRect& rect);
    // Top-left corner of the text at (x, y), on the fill colour; not clipped to the cell.
    void textOut(int x, int y, const QString& text);
    QPainter* painter = nullptr;  // valid only while the grid paints
};

struct GridDrawState {
    bool selected = false;
    bool focused = false;
    bool fixed = false;
};

using DrawCellEvent =
    std::function<void(QObject* sender, int col, int row, const QRect& rect, GridDrawState state)>;
using SelectCellEvent = std::function<void(QObject* sender, int col, int row, bool& canSelect)>;

class StringGrid : public Control<QWidget> {
    Q_OBJECT
public:
    explicit StringGrid(QWidget* parent = nullptr);

    DrawCellEvent onDrawCell;
    SelectCellEvent onSelectCell;
    NotifyEvent onDblClick;

    int colCount() const { return colCount_; }
    void setColCount(int count);
    int rowCount() const { return rowCount_; }
    void setRowCount(int count);  // never below 1; lowering keeps the cells' texts
    int fixedRows() const { return fixedRows_; }
    void setFixedRows(int rows);
    int fixedCols() const { return fixedCols_; }
    void setFixedCols(int cols);

    int defaultColWidth() const { return defaultColWidth_; }
    void setDefaultColWidth(int width);
    int defaultRowHeight() const { return defaultRowHeight_; }
    void setDefaultRowHeight(int height);
    int colWidth(int col) const;
    void setColWidth(int col, int width);
    int rowHeight(int row) const;
    void setRowHeight(int row, int height);

    // A cell never written reads empty; a negative row throws EListError.
    QString cell(int col, int row) const;
    // Stores the text and asks for that cell to be repainted, even for its own text.
    void setCell(int col, int row, const QString& text);

    int col() const { return col_; }
    int row() const { return row_; }
    // A different value asks the select-cell question first; out of range throws
    // EInvalidGridOperation.
    void setCol(int col);
    void setRow(int row);
    int leftCol() const { return leftCol_; }
    int topRow() const { return topRow_; }

    bool defaultDrawing() const { return defaultDrawing_; }
    void setDefaultDrawing(bool on) { defaultDrawing_ = on; }
    bool rowSelect() const { return rowSelect_; }
    void setRowSelect(bool on) { rowSelect_ = on; }
    // A sunken 2-pixel edge around the table (the lists dialog's table).
    void setSunkenBorder(bool on) { sunkenBorder_ = on; }
    void setBackground(const QColor& colour) { background_ = colour; }
    const QColor& background() const { return background_; }

    Canvas& canvas() { return canvas_; }

    // Maps a point in the grid's coordinates to a cell; false outside the cells.
    bool cellAt(const QPoint& point, int& col, int& row) const;
    // The cell's rectangle (lines excluded) in the grid's coordinates, for the view as it is.
    QRect cellRect(int col, int row) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // Asks the select-cell question and moves the current cell when accepted.
    bool moveCurrent(int col, int row);
    void scrollIntoView();
    void invalidateCell(int col, int row);
    void autoRepeat();

    int colCount_ = 5, rowCount_ = 5, fixedRows_ = 1, fixedCols_ = 1;
    int defaultColWidth_ = 64, defaultRowHeight_ = 24;
    std::vector<int> colWidths_, rowHeights_;
    std::vector<QStringList> cells_;  // by row; grows, never shrinks
    int col_ = 1, row_ = 1, leftCol_ = 1, topRow_ = 1;
    bool defaultDrawing_ = true, rowSelect_ = false, sunkenBorder_ = false;
    QColor background_ = Qt::white;
    Canvas canvas_;
    bool dragging_ = false;
    QPoint lastMouse_;
    QTimer repeat_;
};

}  // namespace platform
