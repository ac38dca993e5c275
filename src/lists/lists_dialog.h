// The lists dialog: a modal window in which the user opens, renames and deletes
// remembered lists in its own table. It reads and writes no file and touches
// nothing on the main window; the My Dive Lists command copies lists in and out.
#pragma once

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

    void FormCreate(QObject* Sender);
    void BitBtn4Click(QObject* Sender);
    void Dive_ListsDblClick(QObject* Sender);
    void BitBtn2Click(QObject* Sender);
    void BitBtn3Click(QObject* Sender);

private:
    void buildFromDescription();  // resources/lists_dialog_description.cpp
};

extern TMyDiveLists* MyDiveLists;
