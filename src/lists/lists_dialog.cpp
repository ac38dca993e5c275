/*
 * Carries the remembered lists through a string grid and back. fillTable spreads a DiveLists over
 * the rows below the heading, renameList and deleteList change only grid cells, and copyTableTo
 * rebuilds a DiveLists from what is left. Nothing reaches the caller's lists until copyTableTo
 * runs, so the grid must hold everything a list needs, including its height digits.
 */
#include "lists/lists_dialog.h"

#include "core/dive_code.h"
#include "platform/application.h"
#include "platform/dispatch.h"

ListsDialog::ListsDialog(QWidget* parent) : platform::Form(parent) {
    buildFromDescription();
    platform::fire(onCreate, this);
}

void ListsDialog::prepareTable(QObject*) {
    listsGrid->setColWidth(0, 160);
    listsGrid->setColWidth(1, 50);
    // Zero width hides this column: it carries each list's height digits, which the Height column
    // shows only as a word for the first dive.
    listsGrid->setColWidth(8, 0);
    for (int c = 2; c <= 7; ++c) listsGrid->setColWidth(c, 40);
    listsGrid->setCell(0, 0, QStringLiteral(" Name"));
    listsGrid->setCell(1, 0, QStringLiteral("Height"));
    for (int c = 2; c <= 7; ++c) listsGrid->setCell(c, 0, QStringLiteral("  #") + QString::number(c - 1));
}

void ListsDialog::fillTable(const DiveLists& lists) {
    listsGrid->setRowCount(lists.count() + 1);
    for (int r = 1; r <= lists.count(); ++r) {
        listsGrid->setCell(0, r, lists.name(r));
        // The first dive's height class; any other number leaves what the cell held.
        const int height = lists.height(r, 1);
        if (height >= 0 && height <= 2)
            listsGrid->setCell(1, r, QStringLiteral("Platform"));
        else if (height == 3)
            listsGrid->setCell(1, r, QStringLiteral(" 3M"));
        else if (height == 4)
            listsGrid->setCell(1, r, QStringLiteral("1M"));
        // Dive k stands in column k + 1, so dives 1 to 6 fill columns 2 to 7.
        for (int k = 1; k <= DiveLists::kDives; ++k) listsGrid->setCell(k + 1, r, lists.code(r, k));
        listsGrid->setCell(8, r, lists.heightDigits(r));
    }
}

void ListsDialog::copyTableTo(DiveLists& lists) const {
    lists.clear();
    for (int r = 1; r < listsGrid->rowCount(); ++r) {
        DiveLists::List list;
        list.name = listsGrid->cell(0, r);
        for (int k = 1; k <= DiveLists::kDives; ++k) list.codes[k - 1] = listsGrid->cell(k + 1, r);
        list.heightDigits = listsGrid->cell(8, r);
        lists.append(list);
    }
}

void ListsDialog::closeDialog(QObject*) { closeForm(); }

void ListsDialog::openOnDoubleClick(QObject*) {
    // Row 0 is the heading, which opens nothing.
    if (listsGrid->row() > 0) buttonOpen->click();
}

void ListsDialog::renameList(QObject*) {
    const int row = listsGrid->row();
    const QString name = listsGrid->cell(0, row);
    const QString answer = platform::Application::instance().dialogs().inputBox(
        QStringLiteral("New Dive List Name"), QStringLiteral("Please enter a new name for this list"), name);
    // A blank answer keeps the old name; any other is stored untrimmed.
    if (!trimControls(answer).isEmpty()) listsGrid->setCell(0, row, answer);
}

void ListsDialog::deleteList(QObject*) {
    const bool onlyOne = listsGrid->rowCount() == 2;
    // Rows below move up one, hidden column included, so digits stay with their list: with row 2
    // of lists 1 to 3 chosen, row 3 is copied onto row 2 and the last row then dropped.
    for (int r = listsGrid->row() + 1; r < listsGrid->rowCount(); ++r)
        for (int c = 0; c < listsGrid->colCount(); ++c) listsGrid->setCell(c, r - 1, listsGrid->cell(c, r));
    if (onlyOne) {
        // The row itself stays in the grid here; showMyLists takes mrNo as the sign to clear its
        // lists without copying the table.
        setModalResult(platform::mrNo);
        return;
    }
    listsGrid->setRowCount(listsGrid->rowCount() - 1);
}
