#include "lists/lists_dialog.h"
#include "sheet/main_form.h"

void TMainForm::LMDSimpleLabel4Click(QObject*) {
    // Only a window built without its dialog, as in a test, has none to show.
    if (!listsDialog_) return;
    TMyDiveLists* dialog = listsDialog_;
    dialog->fillTable(lists_);
    const int n = lists_.currentNumber();
    if (n > 0) dialog->Dive_Lists->setRow(n);

    const int R = dialog->showModal();

    lists_.setCurrent(QStringLiteral("0"));
    if (R == platform::mrNo) {
        lists_.clear();
        ButtonMyLists->setEnabled(false);
        return;
    }
    dialog->copyTableTo(lists_);
    if (R == platform::mrOk) {
        lists_.setCurrent(QString::number(dialog->Dive_Lists->row()));
        LoadCurrentList();
    }
}
