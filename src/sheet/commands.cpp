#include "sheet/main_form.h"

#include "platform/application.h"

void TMainForm::LMDSimpleLabel1Click(QObject*) { closeForm(); }

void TMainForm::LMDSimpleLabel2Click(QObject*) {
    platform::Application::instance().dialogs().showMessage(
        QStringLiteral("This program was written for my lovely wife\r    by the Pomtar, her loving husband"));
}

void TMainForm::ButtonClearClick(QObject*) {
    for (int r = 1; r <= 6; ++r) DiveRows[r].Dive->setText(QString());
    QString scratch;
    for (int r = 1; r <= 6; ++r) UpdateDiveRow(r, scratch);
    UpdateTotal();
}
