#include "sheet/main_form.h"

void TMainForm::LoadCurrentList() {
    for (int k = 1; k <= 6; ++k) DiveRows[k].Platform->setItemIndex(0);
    for (int k = 1; k <= 6; ++k) DiveRows[k].Dive->setText(QString());
    const int n = lists_.currentNumber();
    if (n == 0) return;
    // A negative list number fails here with "List index out of bounds".
    for (int k = 1; k <= 6; ++k) DiveRows[k].Platform->setItemIndex(lists_.height(n, k));
    for (int k = 1; k <= 6; ++k) DiveRows[k].Dive->setText(lists_.code(n, k));
    QString scratch;
    for (int k = 1; k <= 6; ++k) UpdateDiveRow(k, scratch);
    UpdateTotal();
}
