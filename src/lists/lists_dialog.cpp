#include "lists/lists_dialog.h"

#include "platform/application.h"
#include "platform/dispatch.h"
#include "core/dive_code.h"

TMyDiveLists::TMyDiveLists(QWidget* parent) : platform::Form(parent) {
    buildFromDescription();
    platform::fire(onCreate, this);
}

void TMyDiveLists::FormCreate(QObject*) {
    Dive_Lists->setColWidth(0, 160);
    Dive_Lists->setColWidth(1, 50);
    Dive_Lists->setColWidth(8, 0);
    for (int c = 2; c <= 7; ++c) Dive_Lists->setColWidth(c, 40);
    Dive_Lists->setCell(0, 0, QStringLiteral(" Name"));
    Dive_Lists->setCell(1, 0, QStringLiteral("Height"));
    for (int c = 2; c <= 7; ++c) Dive_Lists->setCell(c, 0, QStringLiteral("  #") + QString::number(c - 1));
}

void TMyDiveLists::fillTable(const DiveLists& lists) {
    Dive_Lists->setRowCount(lists.count() + 1);
    for (int r = 1; r <= lists.count(); ++r) {
        Dive_Lists->setCell(0, r, lists.name(r));
        // The first dive's height class; any other number leaves what the cell held.
        const int h = lists.height(r, 1);
        if (h >= 0 && h <= 2)
            Dive_Lists->setCell(1, r, QStringLiteral("Platform"));
        else if (h == 3)
            Dive_Lists->setCell(1, r, QStringLiteral(" 3M"));
        else if (h == 4)
            Dive_Lists->setCell(1, r, QStringLiteral("1M"));
        for (int k = 1; k <= DiveLists::kDives; ++k) Dive_Lists->setCell(k + 1, r, lists.code(r, k));
        Dive_Lists->setCell(8, r, lists.heightDigits(r));
    }
}

void TMyDiveLists::copyTableTo(DiveLists& lists) const {
    lists.clear();
    for (int r = 1; r < Dive_Lists->rowCount(); ++r) {
        DiveLists::List list;
        list.name = Dive_Lists->cell(0, r);
        for (int k = 1; k <= DiveLists::kDives; ++k) list.codes[k - 1] = Dive_Lists->cell(k + 1, r);
        list.heightDigits = Dive_Lists->cell(8, r);
        lists.append(list);
    }
}

void TMyDiveLists::BitBtn4Click(QObject*) { closeForm(); }

void TMyDiveLists::Dive_ListsDblClick(QObject*) {
    if (Dive_Lists->row() > 0) ButtonOpen->click();
}

void TMyDiveLists::BitBtn2Click(QObject*) {
    const int row = Dive_Lists->row();
    const QString name = Dive_Lists->cell(0, row);
    const QString answer = platform::Application::instance().dialogs().inputBox(
        QStringLiteral("New Dive List Name"), QStringLiteral("Please enter a new name for this list"), name);
    if (!trimControls(answer).isEmpty()) Dive_Lists->setCell(0, row, answer);
}

void TMyDiveLists::BitBtn3Click(QObject*) {
    const bool onlyOne = Dive_Lists->rowCount() == 2;
    for (int r = Dive_Lists->row() + 1; r < Dive_Lists->rowCount(); ++r)
        for (int c = 0; c < Dive_Lists->colCount(); ++c)
            Dive_Lists->setCell(c, r - 1, Dive_Lists->cell(c, r));
    if (onlyOne) {
        setModalResult(platform::mrNo);
        return;
    }
    Dive_Lists->setRowCount(Dive_Lists->rowCount() - 1);
}
