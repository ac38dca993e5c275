#include "sheet/main_form.h"

// Heights set from code fire nothing, so the rows are refreshed here once the
// list's codes are in; the picks stay as they were.
void MainForm::loadCurrentList() {
    for (int k = 1; k <= 6; ++k) diveRows[k].heightBox->setItemIndex(0);
    for (int k = 1; k <= 6; ++k) diveRows[k].codeBox->setText(QString());
    const int current = lists_.currentNumber();
    if (current == 0) return;
    // A negative list number fails here with "List index out of bounds".
    for (int k = 1; k <= 6; ++k) diveRows[k].heightBox->setItemIndex(lists_.height(current, k));
    for (int k = 1; k <= 6; ++k) diveRows[k].codeBox->setText(lists_.code(current, k));
    QString scratch;
    for (int k = 1; k <= 6; ++k) updateDiveRow(k, scratch);
    updateTotal();
}
