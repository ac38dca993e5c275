#include "sheet/main_form.h"

#include <QScopeGuard>

void TMainForm::UpdateDiveRow(int Row, QString& Code) {
    // Shown also when the D.D. does not convert: its cell then shows the field.
    const auto show = qScopeGuard([this] { showChanges(); });
    const TDiveRow& row = DiveRows[Row];
    if (const auto lookedUp = sheet_.updateDiveRow(Row, row.Platform->itemIndex(), row.Dive->text()))
        Code = *lookedUp;
}
