#include "lists/lists_dialog.h"

#include "platform/application.h"
#include "platform/dispatch.h"
#include "core/dive_code.h"

TMyDiveLists* MyDiveLists = nullptr;

TMyDiveLists::TMyDiveLists(QWidget* parent) : platform::Form(parent) {
    MyDiveLists = this;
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
