#include "core/dive_code.h"
#include "sheet/main_form.h"

void TMainForm::Dive1Change(QObject* Sender) {
    auto* box = static_cast<platform::EditBox*>(Sender);
    const int P = box->selStart();
    QString Code;
    UpdateDiveRow(box->tag(), Code);
    UpdateTotal();
    if (trimControls(Code).size() >= 4) {
        box->setText(Code);  // a different text runs a nested pass here
        box->setSelStart(P);
    }
}

void TMainForm::Dive1Click(QObject* Sender) {
    static_cast<platform::EditBox*>(Sender)->selectAll();
}
