#include "core/dive_code.h"
#include "sheet/main_form.h"

void TMainForm::DiveGridDrawCell(QObject*, int ACol, int ARow, const QRect& Rect,
                                 platform::GridDrawState State) {
    platform::Canvas& canvas = DiveGrid->canvas();
    if (ARow == 0 || ACol == 0) {
        canvas.brushColor = QColor(0, 255, 255);
    } else if (ACol == 3) {
        canvas.brushColor = trimControls(DiveGrid->cell(ACol, ARow)).isEmpty() ? QColor(255, 255, 255)
                                                                              : QColor(0, 255, 255);
    } else if (ACol >= 4) {
        canvas.brushColor = sheet_.isPicked(ACol, ARow) ? QColor(0, 255, 0) : QColor(255, 255, 255);
    }
    // Columns 1 and 2 lie under the boxes: the colour last chosen stays.
    const bool onlySelected = State.selected && !State.focused && !State.fixed;
    const bool current = ACol == DiveGrid->col() && ARow == DiveGrid->row();
    canvas.fontColor = onlySelected || current ? QColor(0, 0, 255) : QColor(0, 0, 0);
    canvas.fillRect(Rect);
    canvas.textOut(Rect.left() + 2, Rect.top() + 4, DiveGrid->cell(ACol, ARow));
}

void TMainForm::DiveGridSelectCell(QObject*, int ACol, int ARow, bool& CanSelect) {
    CanSelect = ACol >= Sheet::kFirstAwardColumn && ARow >= 1;
    if (!CanSelect) return;
    sheet_.togglePick(ACol, ARow);
    UpdateTotal();
}

void TMainForm::UpdateTotal() {
    sheet_.updateTotal();
    showChanges();
}

void TMainForm::showChanges() {
    const Sheet::Changes changes = sheet_.takeChanges();
    for (int row = 1; row <= Sheet::kRows; ++row) {
        if (changes.dd[row]) DiveGrid->setCell(Sheet::kDDColumn, row, sheet_.dd(row));
        // A cell is repainted by giving it its text, which also shows a changed pick.
        if (changes.awards[row]) {
            for (int column = Sheet::kFirstAwardColumn; column <= Sheet::kLastAwardColumn; ++column)
                DiveGrid->setCell(column, row, sheet_.score(column, row));
        }
    }
    if (changes.total) TotPoints->setCaption(sheet_.total());
}
