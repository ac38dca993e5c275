#include "lists/lists_dialog.h"
#include "sheet/main_form.h"

void MainForm::showMyLists(QObject*) {
    // Only a window built without its dialog, as in a test, has none to show.
    if (!listsDialog_) return;
    ListsDialog& dialog = *listsDialog_;
    dialog.fillTable(lists_);
    const int current = lists_.currentNumber();
    if (current > 0) dialog.listsGrid->setRow(current);

    const int result = dialog.showModal();

    lists_.setCurrent(QStringLiteral("0"));
    if (result == platform::mrNo) {  // the last list was deleted
        lists_.clear();
        buttonMyLists->setEnabled(false);
        return;
    }
    dialog.copyTableTo(lists_);
    if (result == platform::mrOk) {
        lists_.setCurrent(QString::number(dialog.listsGrid->row()));
        loadCurrentList();
    }
}
