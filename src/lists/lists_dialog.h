// The lists dialog: a modal window in which the user opens, renames and deletes
// remembered lists in its own table. It reads and writes no file and touches
// nothing on the main window; the My Dive Lists command copies lists in and out.
#pragma once

#include "core/dive_lists.h"
#include "platform/bitbutton.h"
#include "platform/form.h"
#include "platform/panel.h"
#include "platform/stringgrid.h"

class ListsDialog : public platform::Form {
    Q_OBJECT
public:
    // Builds the dialog from its description and prepares its table; it stays hidden.
    explicit ListsDialog(QWidget* parent = nullptr);

    // Controls, in the description's order; each has its name, capitalised, as objectName.

    platform::Panel* panelButtons = nullptr;
    platform::Panel* panelTable = nullptr;
    platform::BitButton* buttonOpen = nullptr;
    platform::BitButton* buttonRename = nullptr;
    platform::BitButton* buttonDelete = nullptr;  // also Esc, as the Cancel button
    platform::BitButton* buttonClose = nullptr;
    platform::StringGrid* listsGrid = nullptr;

    // Puts the lists into the table, one row each from row 1, and makes the table
    // that long. Raises EConvertError at a list whose first height digit is no
    // number, with the lists before it in the table.
    void fillTable(const DiveLists& lists);
    // Gives lists the table's lists as the user left them, renames and deletions
    // applied; their current list stays.
    void copyTableTo(DiveLists& lists) const;

    void prepareTable(QObject* sender);
    void closeDialog(QObject* sender);
    void openOnDoubleClick(QObject* sender);
    void renameList(QObject* sender);
    void deleteList(QObject* sender);

private:
    void buildFromDescription();  // resources/lists_dialog_description.cpp
};
