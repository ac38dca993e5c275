// The lists dialog: a modal window in which the user opens, renames and deletes
// remembered lists in its own table. It reads and writes no file and touches
// nothing on the main window; the My Dive Lists command copies lists in and out.
#pragma once

#include "core/dive_lists.h"
#include "platform/bitbutton.h"
#include "platform/form.h"
#include "platform/panel.h"
#include "platform/stringgrid.h"

class TMyDiveLists : public platform::Form {
    Q_OBJECT
public:
    explicit TMyDiveLists(QWidget* parent = nullptr);

    platform::Panel* LMDSimplePanel1 = nullptr;
    platform::Panel* LMDSimplePanel2 = nullptr;
    platform::BitButton* ButtonOpen = nullptr;
    platform::BitButton* BitBtn2 = nullptr;  // Rename
    platform::BitButton* BitBtn3 = nullptr;  // Delete
    platform::BitButton* BitBtn4 = nullptr;  // Close
    platform::StringGrid* Dive_Lists = nullptr;

    // Puts the lists into the table, one row each from row 1, and makes the table
    // that long. Raises EConvertError at a list whose first height digit is no
    // number, with the lists before it in the table.
    void fillTable(const DiveLists& lists);
    // Gives lists the table's lists as the user left them, renames and deletions
    // applied; their current list stays.
    void copyTableTo(DiveLists& lists) const;

    void FormCreate(QObject* Sender);
    void BitBtn4Click(QObject* Sender);
    void Dive_ListsDblClick(QObject* Sender);
    void BitBtn2Click(QObject* Sender);
    void BitBtn3Click(QObject* Sender);

private:
    void buildFromDescription();  // resources/lists_dialog_description.cpp
};
