#include "core/dive_code.h"
#include "sheet/main_form.h"

void MainForm::drawScoreCell(QObject*, int col, int row, const QRect& rect, platform::GridDrawState state) {
    platform::Canvas& canvas = diveGrid->canvas();
    if (row == 0 || col == 0) {
        canvas.brushColor = QColor(0, 255, 255);
    } else if (col == Sheet::kDDColumn) {
        canvas.brushColor =
            trimControls(diveGrid->cell(col, row)).isEmpty() ? QColor(255, 255, 255) : QColor(0, 255, 255);
    } else if (col >= Sheet::kFirstAwardColumn) {
        canvas.brushColor = sheet_.isPicked(col, row) ? QColor(0, 255, 0) : QColor(255, 255, 255);
    }
    // Columns 1 and 2 lie under the boxes: the colour last chosen stays.
    const bool onlySelected = state.selected && !state.focused && !state.fixed;
    const bool current = col == diveGrid->col() && row == diveGrid->row();
    canvas.fontColor = onlySelected || current ? QColor(0, 0, 255) : QColor(0, 0, 0);
    canvas.fillRect(rect);
    canvas.textOut(rect.left() + 2, rect.top() + 4, diveGrid->cell(col, row));
}

// The grid asks before any cell becomes current: only award cells may, and
// making one current picks or unpicks it.
void MainForm::pickAward(QObject*, int col, int row, bool& canSelect) {
    canSelect = col >= Sheet::kFirstAwardColumn && row >= 1;
    if (!canSelect) return;
    sheet_.togglePick(col, row);
    updateTotal();
}

void MainForm::updateTotal() {
    sheet_.updateTotal();
    showChanges();
}

void MainForm::showChanges() {
    const Sheet::Changes changes = sheet_.takeChanges();
    for (int row = 1; row <= Sheet::kRows; ++row) {
        if (changes.dd[row]) diveGrid->setCell(Sheet::kDDColumn, row, sheet_.dd(row));
        // A cell is repainted by giving it its text, which also shows a changed pick.
        if (changes.awards[row]) diveGrid->setCells(Sheet::kFirstAwardColumn, row, sheet_.scores(row));
    }
    if (changes.total) totPoints->setCaption(sheet_.total());
}
