// The main window: the dive sheet, its link strip and the hidden table of
// remembered lists. Its handlers are named after the controls they were made for.
#pragma once

#include "sheet/catalogue.h"

#include "platform/balloonhint.h"
#include "platform/dropdownlist.h"
#include "platform/editbox.h"
#include "platform/form.h"
#include "platform/formshape.h"
#include "platform/linklabel.h"
#include "platform/panel.h"
#include "platform/picture.h"
#include "platform/stringgrid.h"

#include <array>
#include <memory>

struct TDiveRow {
    platform::DropDownList* Platform = nullptr;
    platform::EditBox* Dive = nullptr;
};

class TMainForm : public platform::Form {
    Q_OBJECT
public:
    // Builds the window from its description. The lists dialog of the run is the
    // global MyDiveLists.
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // Controls, in the description's order.
    platform::Panel* PanelMain = nullptr;
    platform::Panel* PanelBottom = nullptr;
    platform::Picture* BL = nullptr;
    platform::Picture* BR = nullptr;
    platform::Picture* CompetitorBottomImage = nullptr;
    platform::StringGrid* DiveGrid = nullptr;
    std::array<platform::DropDownList*, 7> Platform{};  // 1 to 6
    std::array<platform::EditBox*, 7> Dive{};          // 1 to 6
    platform::StringGrid* DiveLists = nullptr;
    platform::Panel* PanelMenu = nullptr;
    platform::LinkLabel* ButtonExit = nullptr;
    platform::LinkLabel* ButtonCredits = nullptr;
    platform::LinkLabel* ButtonSave = nullptr;
    platform::LinkLabel* ButtonMyLists = nullptr;
    platform::LinkLabel* TotPoints = nullptr;
    platform::LinkLabel* ButtonClear = nullptr;
    platform::Panel* PanelTop = nullptr;
    platform::Picture* CompetitorTopImage = nullptr;
    platform::Picture* Image1 = nullptr;
    platform::Picture* TR = nullptr;
    platform::LinkLabel* AppLabel = nullptr;
    std::unique_ptr<platform::BalloonHint> LMDShapeHint1;
    std::unique_ptr<platform::FormShape> LMDFormShape1;

    // Sheet state.
    QString Version;
    QString StartDir;
    std::array<TDiveRow, 7> DiveRows{};  // 1 to 6
    Catalogue catalogue;
    // Picked[col][row] for award columns 4 to 20 and rows 1 to 6.
    bool Picked[21][7] = {};
    // False until the settings were read at the first show.
    bool settingsRead = false;
    bool settingsTooLargeReported = false;
    bool endingFromOutside = false;  // no box can wait for the user then

    // First show.
    void FormShow(QObject* Sender);
    void LoadCatalogue();

    // Row update and code boxes.
    void UpdateDiveRow(int Row, QString& Code);
    void Dive1Change(QObject* Sender);
    void Dive1Click(QObject* Sender);

    // Heights and the Enter walk.
    void Platform1Change(QObject* Sender);
    void Platform1KeyUp(QObject* Sender, quint16& Key, Qt::KeyboardModifiers Shift);

    // Score grid.
    void DiveGridDrawCell(QObject* Sender, int ACol, int ARow, const QRect& Rect,
                          platform::GridDrawState State);
    void DiveGridSelectCell(QObject* Sender, int ACol, int ARow, bool& CanSelect);
    void UpdateTotal();

    // Link commands.
    void LMDSimpleLabel1Click(QObject* Sender);  // exit
    void LMDSimpleLabel2Click(QObject* Sender);  // credits
    void ButtonClearClick(QObject* Sender);
    void LMDSimpleLabel3Click(QObject* Sender);  // remember this list
    void LMDSimpleLabel4Click(QObject* Sender);  // my dive lists

    // Remembered lists.
    void ReadSettings();
    void FormClose(QObject* Sender, platform::CloseAction& Action);
    void LoadCurrentList();
    QString CurrentList() const;
    void setCurrentList(const QString& value);
    QString settingsFileName() const;
    // Writes the settings as a close would, when the program is ended from outside;
    // a failure is reported on the standard error stream, since no box can wait now.
    void SaveBeforeTermination();
    void reportSettingsTooLarge(const QString& fileName);

private:
    void buildFromDescription();  // resources/main_form_description.cpp
};

extern TMainForm* MainForm;
