// The main window: the dive sheet and its link strip. It holds the sheet and the
// remembered lists, shows them in its controls and forwards the user's actions
// to them; the rules themselves are the sheet's and the lists'. Its handlers are
// named after what they do; the window description binds them.
#pragma once

#include <array>
#include <memory>

#include "core/dive_lists.h"
#include "core/sheet.h"
#include "platform/balloonhint.h"
#include "platform/dropdownlist.h"
#include "platform/editbox.h"
#include "platform/form.h"
#include "platform/formshape.h"
#include "platform/linklabel.h"
#include "platform/panel.h"
#include "platform/picture.h"
#include "platform/stringgrid.h"

class ListsDialog;

// The two boxes of a sheet row; each carries its row number as its tag.
struct DiveRow {
    platform::DropDownList* heightBox = nullptr;  // its item index is the height index
    platform::EditBox* codeBox = nullptr;
};

class MainForm : public platform::Form {
    Q_OBJECT
public:
    // Builds the window from its description.
    explicit MainForm(QWidget* parent = nullptr);
    // The lists dialog that the My Dive Lists command shows; it outlives the window's use of it.
    void setListsDialog(ListsDialog& dialog) { listsDialog_ = &dialog; }

    // Controls, in the description's order; each has its name, capitalised, as objectName.
    platform::Panel* panelMain = nullptr;
    platform::Panel* panelBottom = nullptr;
    platform::Picture* cornerBottomLeft = nullptr;
    platform::Picture* cornerBottomRight = nullptr;
    platform::Picture* competitorBottomImage = nullptr;
    platform::StringGrid* diveGrid = nullptr;
    std::array<DiveRow, Sheet::kRows + 1> diveRows{};  // 1 to 6: Height1 to Height6, Code1 to Code6
    platform::Panel* panelMenu = nullptr;
    platform::LinkLabel* buttonExit = nullptr;
    platform::LinkLabel* buttonCredits = nullptr;
    platform::LinkLabel* buttonSave = nullptr;
    platform::LinkLabel* buttonMyLists = nullptr;
    platform::LinkLabel* totPoints = nullptr;
    platform::LinkLabel* buttonClear = nullptr;
    platform::Panel* panelTop = nullptr;
    platform::Picture* competitorTopImage = nullptr;
    platform::Picture* cornerTopLeft = nullptr;
    platform::Picture* cornerTopRight = nullptr;
    platform::LinkLabel* appLabel = nullptr;
    std::unique_ptr<platform::BalloonHint> balloonHint;
    std::unique_ptr<platform::FormShape> windowShape;

    const Sheet& sheet() const { return sheet_; }
    DiveLists& lists() { return lists_; }
    const DiveLists& lists() const { return lists_; }
    // Both empty until the first show.
    const QString& version() const { return version_; }
    const QString& startDir() const { return startDir_; }

    // The first show (sheet/first_show.cpp).
    void prepareSheet(QObject* sender);
    void loadCatalogue();

    // The code boxes and the row update (sheet/code_boxes.cpp, sheet/row_update.cpp).
    void lookUpCode(QObject* sender);
    void selectCode(QObject* sender);
    // Refreshes the row from its boxes; code receives the code as looked up.
    void updateDiveRow(int row, QString& code);

    // The height boxes and the Enter walk (sheet/heights.cpp).
    void moveHeights(QObject* sender);
    void walkOnEnter(QObject* sender, quint16& key, Qt::KeyboardModifiers modifiers);

    // The score grid and the total (sheet/score_grid.cpp).
    void drawScoreCell(QObject* sender, int col, int row, const QRect& rect, platform::GridDrawState state);
    void pickAward(QObject* sender, int col, int row, bool& canSelect);
    void updateTotal();
    // Shows in the grid and the total what changed in the sheet since the last call.
    void showChanges();

    // The link commands (sheet/commands.cpp, lists/remember.cpp, lists/my_lists_command.cpp).
    void exitProgram(QObject* sender);
    void showCredits(QObject* sender);
    void clearSheet(QObject* sender);
    void rememberList(QObject* sender);
    void showMyLists(QObject* sender);

    // The settings file and the current list (lists/settings.cpp, lists/load_list.cpp).
    void readSettings();
    void writeSettings(QObject* sender, platform::CloseAction& action);
    void loadCurrentList();
    QString settingsFileName() const;
    // Writes the settings as a close would, when the program is ended from outside;
    // a failure is reported on the standard error stream, since no box can wait now.
    void saveBeforeTermination();
    // Tells once that the settings file is too large to read; it is never written.
    void reportSettingsTooLarge(const QString& fileName);

private:
    void buildFromDescription();  // resources/main_form_description.cpp

    Sheet sheet_;
    DiveLists lists_;
    ListsDialog* listsDialog_ = nullptr;
    QString version_;
    QString startDir_;
    bool settingsRead_ = false;  // true once the first show has read the settings
    bool settingsTooLargeReported_ = false;
    bool endingFromOutside_ = false;  // no box can wait for the user then
};
