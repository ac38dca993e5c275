#include "core/dive_code.h"
#include "sheet/main_form.h"

#include "platform/application.h"

// A height box without a choice is stored as this digit: one character, so the
// later heights of the list never shift, and it loads back as no choice.
static const QString kNoHeight = QStringLiteral("9");

void TMainForm::LMDSimpleLabel3Click(QObject*) {
    const QString name = platform::Application::instance().dialogs().inputBox(
        QStringLiteral("Dive List Name"), QStringLiteral("Please name this dive list (ex: Pomtar`s 3m List"),
        QString());
    if (trimControls(name).isEmpty()) return;
    DiveLists->setRowCount(DiveLists->rowCount() + 1);
    const int n = DiveLists->rowCount() - 1;
    DiveLists->setCell(0, n, name);
    for (int k = 1; k <= 6; ++k) {
        const int index = DiveRows[k].Platform->itemIndex();
        DiveLists->setCell(k, n, index >= 0 && index <= 4 ? QString::number(index) : kNoHeight);
    }
    for (int k = 1; k <= 6; ++k) DiveLists->setCell(k + 6, n, DiveRows[k].Dive->text());
    setCurrentList(QString::number(n));
    ButtonMyLists->setEnabled(true);
}
