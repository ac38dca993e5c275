/*
 * Asks for a name, then appends the six rows' heights and codes to the remembered lists as a new
 * current list; a blank name leaves everything unchanged.
 */
#include "core/dive_code.h"
#include "platform/application.h"
#include "sheet/main_form.h"

void MainForm::rememberList(QObject*) {
    const QString name = platform::Application::instance().dialogs().inputBox(
        QStringLiteral("Dive List Name"), QStringLiteral("Please name this dive list (ex: Pomtar`s 3m List"),
        QString());
    if (trimControls(name).isEmpty()) return;
    DiveLists::List list;
    list.name = name;
    for (int k = 1; k <= 6; ++k) list.heightDigits += DiveLists::digitFor(diveRows[k].heightBox->itemIndex());
    for (int k = 1; k <= 6; ++k) list.codes[k - 1] = diveRows[k].codeBox->text();
    lists_.append(list);
    // The new list was appended last, so the count is its number.
    lists_.setCurrent(QString::number(lists_.count()));
    buttonMyLists->setEnabled(true);
}
