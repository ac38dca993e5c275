#include "sheet/main_form.h"

void TMainForm::Platform1Change(QObject* Sender) {
    const int k = static_cast<platform::DropDownList*>(Sender)->itemIndex();
    if (k >= 0 && k <= 2) {
        for (int r = 1; r <= 6; ++r) {
            const int h = DiveRows[r].Platform->itemIndex();
            if (h == 3 || h == 4) DiveRows[r].Platform->setItemIndex(k);
        }
    } else if (k == 3 || k == 4) {
        for (int r = 1; r <= 6; ++r) DiveRows[r].Platform->setItemIndex(k);
    }
    QString scratch;
    for (int r = 1; r <= 6; ++r) UpdateDiveRow(r, scratch);
    UpdateTotal();
}

void TMainForm::Platform1KeyUp(QObject* Sender, quint16& Key, Qt::KeyboardModifiers) {
    if (Key != 13) return;
    if (qobject_cast<platform::EditBox*>(Sender)) {
        for (int i = 1; i <= 5; ++i)
            if (Sender == DiveRows[i].Dive) DiveRows[i + 1].Platform->setFocus(Qt::TabFocusReason);
    }
    if (qobject_cast<platform::DropDownList*>(Sender)) {
        for (int i = 1; i <= 6; ++i)
            if (Sender == DiveRows[i].Platform) DiveRows[i].Dive->setFocus(Qt::TabFocusReason);
    }
}
