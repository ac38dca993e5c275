/*
 * Link commands that close the window, show the credits or empty the sheet's code boxes.
 */
#include "platform/application.h"
#include "sheet/main_form.h"

void MainForm::exitProgram(QObject*) { closeForm(); }

void MainForm::showCredits(QObject*) {
    platform::Application::instance().dialogs().showMessage(
        QStringLiteral("This program was written for my lovely wife\r    by the Pomtar, her loving husband"));
}

// The height boxes keep their choice; each row is refreshed from its emptied code box before the
// total.
void MainForm::clearSheet(QObject*) {
    for (int r = 1; r <= 6; ++r) diveRows[r].codeBox->setText(QString());
    QString scratch;
    for (int r = 1; r <= 6; ++r) updateDiveRow(r, scratch);
    updateTotal();
}
