#include <QScopeGuard>

#include "sheet/main_form.h"

void MainForm::updateDiveRow(int row, QString& code) {
    // Shown also when the D.D. does not convert: its cell then shows the field.
    const auto show = qScopeGuard([this] { showChanges(); });
    const DiveRow& boxes = diveRows[row];
    if (const auto lookedUp = sheet_.updateDiveRow(row, boxes.heightBox->itemIndex(), boxes.codeBox->text()))
        code = *lookedUp;
}
