/*
 * Looks a typed code up for the box's row, refreshes the total and writes the looked-up code back
 * into the box.
 */
#include "core/dive_code.h"
#include "sheet/main_form.h"

void MainForm::lookUpCode(QObject* sender) {
    auto* box = static_cast<platform::EditBox*>(sender);
    const int caret = box->selStart();
    QString code;
    updateDiveRow(box->tag(), code);
    updateTotal();
    // When nothing is found, code stays empty and the typed text is left alone.
    if (trimControls(code).size() >= 4) {
        box->setText(code);  // a different text runs a nested pass here
        box->setSelStart(caret);
    }
}

void MainForm::selectCode(QObject* sender) { static_cast<platform::EditBox*>(sender)->selectAll(); }
