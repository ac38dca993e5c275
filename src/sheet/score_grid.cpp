#include "core/dive_code.h"
#include "sheet/main_form.h"

#include "platform/numbers.h"

void TMainForm::DiveGridDrawCell(QObject*, int ACol, int ARow, const QRect& Rect,
                                 platform::GridDrawState State) {
    platform::Canvas& canvas = DiveGrid->canvas();
    if (ARow == 0 || ACol == 0) {
        canvas.brushColor = QColor(0, 255, 255);
    } else if (ACol == 3) {
        canvas.brushColor = trimControls(DiveGrid->cell(ACol, ARow)).isEmpty() ? QColor(255, 255, 255)
                                                                              : QColor(0, 255, 255);
    } else if (ACol >= 4) {
        canvas.brushColor = Picked[ACol][ARow] ? QColor(0, 255, 0) : QColor(255, 255, 255);
    }
    // Columns 1 and 2 lie under the boxes: the colour last chosen stays.
    const bool onlySelected = State.selected && !State.focused && !State.fixed;
    const bool current = ACol == DiveGrid->col() && ARow == DiveGrid->row();
    canvas.fontColor = onlySelected || current ? QColor(0, 0, 255) : QColor(0, 0, 0);
    canvas.fillRect(Rect);
    canvas.textOut(Rect.left() + 2, Rect.top() + 4, DiveGrid->cell(ACol, ARow));
}

void TMainForm::DiveGridSelectCell(QObject*, int ACol, int ARow, bool& CanSelect) {
    CanSelect = ACol >= 4 && ARow >= 1;
    if (!CanSelect) return;
    if (Picked[ACol][ARow]) {
        Picked[ACol][ARow] = false;
        DiveGrid->setCell(ACol, ARow, DiveGrid->cell(ACol, ARow));
    } else {
        for (int c = 4; c <= 20; ++c) {
            Picked[c][ARow] = false;
            DiveGrid->setCell(c, ARow, DiveGrid->cell(c, ARow));
        }
        Picked[ACol][ARow] = true;
        DiveGrid->setCell(ACol, ARow, DiveGrid->cell(ACol, ARow));
    }
    UpdateTotal();
}

void TMainForm::UpdateTotal() {
    double sum = 0;
    for (int c = 4; c <= 20; ++c) {
        for (int r = 1; r <= 6; ++r) {
            if (!Picked[c][r]) continue;
            const QString text = DiveGrid->cell(c, r);
            if (text.isEmpty()) continue;
            // A cell that does not convert counts for nothing, silently.
            if (auto v = platform::numbers::tryStrToFloat(text))
                sum = static_cast<double>(static_cast<long double>(sum) + *v);
        }
    }
    TotPoints->setCaption(platform::numbers::formatFloat("0.00", sum));
}
