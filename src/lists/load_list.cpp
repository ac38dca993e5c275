#include "sheet/main_form.h"

#include "platform/numbers.h"

using platform::numbers::strToInt;

QString TMainForm::CurrentList() const { return DiveLists->cell(0, 0); }
void TMainForm::setCurrentList(const QString& value) { DiveLists->setCell(0, 0, value); }

void TMainForm::LoadCurrentList() {
    for (int k = 1; k <= 6; ++k) DiveRows[k].Platform->setItemIndex(0);
    for (int k = 1; k <= 6; ++k) DiveRows[k].Dive->setText(QString());
    const int n = strToInt(CurrentList());
    if (n == 0) return;
    // A negative list number fails here with "List index out of bounds".
    for (int k = 1; k <= 6; ++k) DiveRows[k].Platform->setItemIndex(strToInt(DiveLists->cell(k, n)));
    for (int k = 1; k <= 6; ++k) DiveRows[k].Dive->setText(DiveLists->cell(k + 6, n));
    QString scratch;
    for (int k = 1; k <= 6; ++k) UpdateDiveRow(k, scratch);
    UpdateTotal();
}
