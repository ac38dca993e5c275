#include "sheet/main_form.h"

void MainForm::moveHeights(QObject* sender) {
    // A platform height takes the rows on a springboard along; a springboard
    // height takes every row. Then every row is refreshed.
    const int chosen = static_cast<platform::DropDownList*>(sender)->itemIndex();
    if (chosen >= 0 && chosen <= 2) {
        for (int r = 1; r <= 6; ++r) {
            const int height = diveRows[r].heightBox->itemIndex();
            if (height == 3 || height == 4) diveRows[r].heightBox->setItemIndex(chosen);
        }
    } else if (chosen == 3 || chosen == 4) {
        for (int r = 1; r <= 6; ++r) diveRows[r].heightBox->setItemIndex(chosen);
    }
    QString scratch;
    for (int r = 1; r <= 6; ++r) updateDiveRow(r, scratch);
    updateTotal();
}

// Bound to the key's release, not its press: an Enter that closes an open height
// list, choosing a height, still walks on when it is let go.
void MainForm::walkOnEnter(QObject* sender, quint16& key, Qt::KeyboardModifiers) {
    constexpr quint16 kEnter = 13;  // the key code the boxes report for Enter
    if (key != kEnter) return;
    if (qobject_cast<platform::EditBox*>(sender)) {
        for (int i = 1; i <= 5; ++i)
            if (sender == diveRows[i].codeBox) diveRows[i + 1].heightBox->setFocus(Qt::TabFocusReason);
    }
    if (qobject_cast<platform::DropDownList*>(sender)) {
        for (int i = 1; i <= 6; ++i)
            if (sender == diveRows[i].heightBox) diveRows[i].codeBox->setFocus(Qt::TabFocusReason);
    }
}
