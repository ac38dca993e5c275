// A string grid that paints itself: a cell store, column widths and row heights,
// fixed rows and columns, grid lines, the owner-draw event on a canvas whose colours
// persist, and the current cell with the select-cell question before every move
// (press, drag, auto-repeat timer, keys, wheel, code). Row-select mode and the
// grid's own drawing serve the lists dialog. Editing, range selection and sizing
// by the user are not offered.
#pragma once

#include "control.h"

#include <QColor>
#include <QStringList>
#include <QTimer>
#include <span>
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
    // Never below 1. Lowering keeps the cells' texts; a current row that no longer
    // exists moves to the new last row without asking.
    void setRowCount(int count);
    int fixedRows() const { return fixedRows_; }
    void setFixedRows(int rows);
    int fixedCols() const { return fixedCols_; }
    void setFixedCols(int cols);

    int defaultColWidth() const { return defaultColWidth_; }
    // Resets every column to the new width.
    void setDefaultColWidth(int width);
    int defaultRowHeight() const { return defaultRowHeight_; }
    // Resets every row to the new height.
    void setDefaultRowHeight(int height);
    int colWidth(int col) const;
    void setColWidth(int col, int width);
    int rowHeight(int row) const;
    void setRowHeight(int row, int height);

    // A cell never written reads empty, also beyond the row count; a negative row
    // (or column) throws EListError.
    QString cell(int col, int row) const;
    // Stores the text and asks for that cell to be repainted, even for its own text.
    void setCell(int col, int row, const QString& text);
    // The same for cells side by side in a row, from col on: one request for them all.
    void setCells(int col, int row, std::span<const QString> texts);

    int col() const { return col_; }
    int row() const { return row_; }
    // A different value asks the select-cell question first; out of range throws
    // EInvalidGridOperation.
    void setCol(int col);
    void setRow(int row);
    // The first scrollable column and row in view.
    int leftCol() const { return leftCol_; }
    int topRow() const { return topRow_; }

    bool defaultDrawing() const { return defaultDrawing_; }
    void setDefaultDrawing(bool on);
    bool rowSelect() const { return rowSelect_; }
    void setRowSelect(bool on);
    // A sunken 2-pixel edge around the table (the lists dialog's table); the cells sit inside it.
    void setSunkenBorder(bool on);
    void setBackground(const QColor& colour);
    const QColor& background() const { return background_; }

    Canvas& canvas() { return canvas_; }

    // Maps a point in the grid's coordinates to a cell; a point on a grid line
    // belongs to the cell left of or above it. False outside the cells.
    bool cellAt(const QPoint& point, int& col, int& row) const;
    // The cell's rectangle (lines excluded) in the grid's coordinates, for the view
    // as it is; empty when the cell is out of view.
    QRect cellRect(int col, int row) const;

    // One tick of the 60 ms timer that runs while the left button is held after a
    // press on a cell; public so that tests can step it without waiting.
    void autoRepeatTick();
    bool autoRepeating() const { return repeat_.isActive(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // One column or row as the view shows it: its index, first pixel and size (line excluded).
    struct Span {
        int index, start, size;
    };
    // The columns or the rows as the view lays them out: one set of rules for both.
    struct Axis {
        int count, fixed, first;        // first: the first scrollable one in view
        int begin, end;                 // the pixels inside the border, end excluded
        const std::vector<int>* sizes;  // -1: the default
        int defaultSize;

        int size(int i) const;
        // The fixed ones with their lines.
        int fixedExtent() const;
        std::vector<Span> visible() const;
        // False when the index is out of view.
        bool span(int index, Span& out) const;
        // The one whose span (line included) holds the pixel; false when none does.
        bool indexAt(int pixel, int& index) const;
        // The last scrollable one wholly in view, and the pixel after its line.
        int lastWhole(int* boundary = nullptr) const;
        // Where a held pointer moves the current cell: -1 before the scrollable
        // ones, 1 from the line after the last whole one on, else 0.
        int dragStep(int pixel) const;
        // The largest first index that still fills the view.
        int maxFirst() const;
        // The first index that shows `index` whole, moving the view as little as needed.
        int firstShowing(int index) const;
    };
    Axis cols() const;
    Axis rows() const;
    int border() const { return sunkenBorder_ ? 2 : 0; }
    QRect inside() const;
    bool isFixed(int col, int row) const { return col < fixedCols_ || row < fixedRows_; }

    // Asks the select-cell question and moves the current cell when accepted.
    bool moveCurrent(int col, int row);
    // Asks for a different cell under the pointer while the left button is held.
    void dragTo(const QPoint& point);
    void endDrag();
    // Moves the view so that the current cell is wholly in view.
    void scrollIntoView();
    void setView(int leftCol, int topRow);
    void invalidateCell(int col, int row);
    void invalidateCells(int firstCol, int lastCol, int row);
    void invalidateCurrent();
    void drawCellDefault(QPainter& painter, int col, int row, const QRect& rect, GridDrawState state);

    int colCount_ = 5, rowCount_ = 5, fixedRows_ = 1, fixedCols_ = 1;
    int defaultColWidth_ = 64, defaultRowHeight_ = 24;
    std::vector<int> colWidths_, rowHeights_;  // -1: the default
    std::vector<QStringList> cells_;           // by row; grows, never shrinks
    int col_ = 1, row_ = 1, leftCol_ = 1, topRow_ = 1;
    bool currentMoved_ = false;  // until then the current cell follows the fixed counts
    bool defaultDrawing_ = true, rowSelect_ = false, sunkenBorder_ = false;
    QColor background_ = Qt::white;
    Canvas canvas_;
    bool dragging_ = false;
    QPoint lastMouse_;
    int wheelDelta_ = 0;
    QTimer repeat_;
};

}  // namespace platform
