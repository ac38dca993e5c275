#include "lists/lists_dialog.h"
#include "sheet/main_form.h"

#include "platform/numbers.h"

using platform::numbers::strToInt;

void TMainForm::LMDSimpleLabel4Click(QObject*) {
    TMyDiveLists* dialog = MyDiveLists;
    platform::StringGrid* table = dialog->Dive_Lists;
    const int lists = DiveLists->rowCount() - 1;

    table->setRowCount(DiveLists->rowCount());
    for (int r = 1; r <= lists; ++r) {
        table->setCell(0, r, DiveLists->cell(0, r));
        const int h = strToInt(DiveLists->cell(1, r));
        if (h >= 0 && h <= 2)
            table->setCell(1, r, QStringLiteral("Platform"));
        else if (h == 3)
            table->setCell(1, r, QStringLiteral(" 3M"));
        else if (h == 4)
            table->setCell(1, r, QStringLiteral("1M"));
        QString digits;
        for (int k = 1; k <= 6; ++k) {
            table->setCell(k + 1, r, DiveLists->cell(k + 6, r));
            digits += DiveLists->cell(k, r);
        }
        table->setCell(8, r, digits);
    }
    const int n = strToInt(CurrentList());
    if (n > 0) table->setRow(n);

    const int R = dialog->showModal();

    setCurrentList(QStringLiteral("0"));
    if (R == platform::mrNo) {
        DiveLists->setRowCount(1);
        ButtonMyLists->setEnabled(false);
        return;
    }
    DiveLists->setRowCount(table->rowCount());
    for (int r = 1; r < table->rowCount(); ++r) {
        DiveLists->setCell(0, r, table->cell(0, r));
        for (int k = 1; k <= 6; ++k) DiveLists->setCell(k + 6, r, table->cell(k + 1, r));
        const QString digits = table->cell(8, r);
        for (int k = 1; k <= 6; ++k) DiveLists->setCell(k, r, digits.mid(k - 1, 1));
    }
    if (R == platform::mrOk) {
        setCurrentList(QString::number(table->row()));
        LoadCurrentList();
    }
}
