// The main window's description: every control in creation order with its
// properties and event bindings. Later siblings lie above earlier ones.
#include "sheet/main_form.h"

#include "platform/fonts.h"
#include "platform/picture.h"
#include "resources/handler.h"
#include "resources/outline.h"
#include "resources/pictures.h"

#include <QIcon>
#include <QPixmap>

using namespace platform;
using resources::handler;

namespace {

// The parent owns the new control, and the bounds are relative to that parent. Each control starts
// without keyboard or click focus, so one that needs it must set its focus policy after this call.
template <class T>
T* make(QWidget* parent, const char* name, int left, int top, int width, int height) {
    auto* control = new T(parent);
    control->setObjectName(QLatin1String(name));
    control->setBounds(left, top, width, height);
    control->setFocusPolicy(Qt::NoFocus);
    return control;
}

// The five links of the strip: bold underlined blue, hand pointer, balloon hint.
LinkLabel* makeLink(QWidget* parent, const char* name, int left, int width, const char* caption,
                    const char* hint, bool enabled) {
    // Top and height are the same for each link, which keeps them on one line; callers choose only
    // the left edge and the width.
    auto* link = make<LinkLabel>(parent, name, left, 2, width, 15);
    QFont font = programFont(true);
    font.setUnderline(true);
    link->setFont(font);
    link->setFontColor(QColor(0, 0, 255));
    link->setCaption(QLatin1String(caption));
    link->setHint(QLatin1String(hint));
    link->setLink(true);
    link->setEnabled(enabled);
    return link;
}

}  // namespace

// Builds the controls from the outside in: a panel must exist before the controls that name it as
// parent. The handlers hold a plain pointer to this form, which is sound because the controls they
// are bound to are its descendants and are destroyed with it. Moving a block changes what lies
// above what, and the default tab order as well.
void MainForm::buildFromDescription() {
    setObjectName(QStringLiteral("MainForm"));
    setCaption(QStringLiteral("Didi Vuduvedoze"));
    setFont(programFont());
    // Closing only hides the form; Qt must not delete it, so it remains usable until its owner
    // destroys it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    move(398, 143);
    resize(763, 199);
    onShow = handler(this, &MainForm::prepareSheet);
    onClose = handler(this, &MainForm::writeSettings);

    // The form's 199 pixels of height are split into 20 for PanelTop and these 179.
    panelMain = make<Panel>(this, "PanelMain", 0, 20, 763, 179);
    panelMain->setAlign(Align::Client);
    panelMain->setColor(Qt::black);

    panelBottom = make<Panel>(panelMain, "PanelBottom", 0, 175, 763, 20);
    panelBottom->setColor(panelMain->color());

    cornerBottomLeft = make<Picture>(panelBottom, "CornerBottomLeft", 0, 0, 20, 20);
    cornerBottomLeft->setAlign(Align::Left);
    cornerBottomLeft->setAutoSize(true);
    cornerBottomLeft->setTransparent(true);
    cornerBottomLeft->setImage(resources::rodLeftEnd());

    // Placed by its left edge, 763 - 20 = 743, so that it ends flush with the 763 wide panel.
    cornerBottomRight = make<Picture>(panelBottom, "CornerBottomRight", 743, 0, 20, 20);
    cornerBottomRight->setAutoSize(true);
    cornerBottomRight->setTransparent(true);
    cornerBottomRight->setImage(resources::rodRightEnd());

    competitorBottomImage = make<Picture>(panelBottom, "CompetitorBottomImage", 20, 0, 725, 15);
    competitorBottomImage->setStretch(true);
    competitorBottomImage->setImage(decodeJpeg(resources::bottomStripJpeg()));

    // Seven rows in 154 pixels make 22 each: a header row and one for each of the six dives. The
    // boxes below are spaced by the same 22 pixels.
    diveGrid = make<StringGrid>(panelMain, "DiveGrid", 9, 1, 763, 154);
    diveGrid->setColCount(21);
    diveGrid->setRowCount(7);
    diveGrid->setFixedRows(1);
    diveGrid->setFixedCols(0);
    diveGrid->setDefaultRowHeight(21);
    // With the default drawing off, the look of the cells rests with drawScoreCell, bound below.
    diveGrid->setDefaultDrawing(false);
    diveGrid->setBackground(Qt::white);
    diveGrid->setFocusPolicy(Qt::ClickFocus);  // takes the focus on a press, no tab stop
    diveGrid->onDrawCell = handler(this, &MainForm::drawScoreCell);
    diveGrid->onSelectCell = handler(this, &MainForm::pickAward);

    const QStringList heights{QStringLiteral("10m"), QStringLiteral("7.5m"), QStringLiteral("5m"),
                              QStringLiteral("3m"), QStringLiteral("1m")};
    // Row i starts at 23 + 22 * (i - 1), so row 1 is at 23 and row 6 at 133; the first follows the
    // grid's top at 1 plus one header row of 22. The numbering from 1 is shared by the object
    // name, the tag and the index into diveRows, and has to stay the same in all three.
    for (int i = 1; i <= 6; ++i) {
        // Kept in a variable so that the pointer from constData() stays valid while make copies
        // the text into the object name.
        const QByteArray name = "Height" + QByteArray::number(i);
        auto* box = make<DropDownList>(panelMain, name.constData(), 72, 23 + 22 * (i - 1), 50, 21);
        box->setTag(i);
        box->setItems(heights);
        box->setHint(QStringLiteral("Select a board height"));
        box->setFocusPolicy(Qt::ClickFocus);
        // The six boxes share their handlers, so the tag is what tells one row from another. The
        // items are filled in before the handler is bound.
        box->onChange = handler(this, &MainForm::moveHeights);
        box->onKeyUp = handler(this, &MainForm::walkOnEnter);
        diveRows[i].heightBox = box;
    }

    // Counts down, so Code1 is created last and lies above the other code boxes. Only the creation
    // order is reversed: position, tag and diveRows index still follow i.
    for (int i = 6; i >= 1; --i) {
        const QByteArray name = "Code" + QByteArray::number(i);
        auto* box = make<EditBox>(panelMain, name.constData(), 134, 23 + 22 * (i - 1), 40, 21);
        box->setTag(i);
        box->setUpperCase(true);
        // Five characters are just enough for a code such as 5253C.
        box->setMaxLength(5);
        box->setHint(QStringLiteral("Enter a valid dive"));
        box->setFocusPolicy(Qt::StrongFocus);
        if (i == 1) box->setText(QStringLiteral("5253C"));  // before any handler is bound
        box->onChange = handler(this, &MainForm::lookUpCode);
        box->onClick = handler(this, &MainForm::selectCode);
        box->onKeyUp = handler(this, &MainForm::walkOnEnter);
        diveRows[i].codeBox = box;
    }
    // Links 1 to 2, 2 to 3 and so on up to 5 to 6. Without this Tab would follow the creation
    // order, from Code6 back to Code1.
    for (int i = 1; i < 6; ++i) setTabOrder(diveRows[i].codeBox, diveRows[i + 1].codeBox);

    // Ends at 156 + 19 = 175, exactly where PanelBottom begins.
    panelMenu = make<Panel>(panelMain, "PanelMenu", 9, 156, 763, 19);
    panelMenu->setColor(Qt::white);
    panelMenu->setLoweredBorder(Qt::black, 1);

    buttonExit = makeLink(panelMenu, "ButtonExit", 20, 40, "[ Exit ]", "Close the application", true);
    buttonExit->onClick = handler(this, &MainForm::exitProgram);
    buttonCredits =
        makeLink(panelMenu, "ButtonCredits", 676, 58, "[ Credits ]", "Written for my lovely wife", true);
    buttonCredits->onClick = handler(this, &MainForm::showCredits);
    buttonSave = makeLink(panelMenu, "ButtonSave", 412, 130, "[ Remember This List ]",
                          "Save this list and add it to my dive lists", true);
    buttonSave->onClick = handler(this, &MainForm::rememberList);
    // The only link that starts disabled. Its handler is bound all the same, so enabling the link
    // is enough to put it to work.
    buttonMyLists =
        makeLink(panelMenu, "ButtonMyLists", 556, 95, "[ My Dive Lists ]", "Manage my dive lists", false);
    buttonMyLists->onClick = handler(this, &MainForm::showMyLists);

    totPoints = make<LinkLabel>(panelMenu, "TotPoints", 344, 0, 49, 19);
    totPoints->setAutoSize(false);  // keeps 49 x 19 whatever the total
    totPoints->setCaption(QStringLiteral("0.00"));
    totPoints->setFill(QColor(255, 255, 0));
    totPoints->setFont(programFont(true));
    totPoints->setFontColor(Qt::black);
    totPoints->setSunken(true);

    buttonClear =
        makeLink(panelMenu, "ButtonClear", 100, 96, "[ Clear this List ]", "Clear out these dives", true);
    buttonClear->onClick = handler(this, &MainForm::clearSheet);

    // Takes the 20 pixels above PanelMain, which is laid out from 20 downwards.
    panelTop = make<Panel>(this, "PanelTop", 0, 0, 763, 20);
    panelTop->setAlign(Align::Top);
    panelTop->setColor(Qt::white);
    panelTop->setEnabled(false);  // the mouse over it belongs to the window: the drag strip

    // Starts at 20, right after the left corner picture, so the two join without a gap.
    competitorTopImage = make<Picture>(panelTop, "CompetitorTopImage", 20, 5, 253, 11);
    competitorTopImage->setStretch(true);
    competitorTopImage->setTransparent(true);
    competitorTopImage->setEnabled(false);
    competitorTopImage->setImage(resources::rodBody());

    cornerTopLeft = make<Picture>(panelTop, "CornerTopLeft", 0, 0, 20, 20);
    cornerTopLeft->setAlign(Align::Left);
    cornerTopLeft->setAutoSize(true);
    cornerTopLeft->setTransparent(true);
    cornerTopLeft->setImage(resources::rodLeftEnd());

    cornerTopRight = make<Picture>(panelTop, "CornerTopRight", 743, 0, 20, 20);
    cornerTopRight->setAutoSize(true);
    cornerTopRight->setTransparent(true);
    cornerTopRight->setImage(resources::rodRightEnd());

    // Created last in this strip, so its text lies above the pictures. Its bounds run from the
    // left corner to the right edge: 20 + 743 = 763.
    appLabel = make<LinkLabel>(panelTop, "AppLabel", 20, 0, 743, 20);
    appLabel->setAlign(Align::Client);
    appLabel->setCaption(QStringLiteral("AppLabel"));
    appLabel->setFont(programFont(true));
    appLabel->setFontColor(Qt::black);

    // Held by a unique_ptr rather than by a Qt parent, so the form's member decides how long it
    // lives.
    balloonHint = std::make_unique<BalloonHint>();

    // The size given is that of the shape bitmap with the shadow's depth added once to the width
    // and once to the height. The rectangles of the outline are decoded from the region data here,
    // once, while the form is being built.
    windowShape =
        std::make_unique<FormShape>(this,
                                    QSize(resources::kShapeBitmapSize.width() + resources::kShadowDepth,
                                          resources::kShapeBitmapSize.height() + resources::kShadowDepth),
                                    FormShape::rectanglesFromRegionData(resources::mainWindowRegionData()));

    setWindowIcon(QIcon(QPixmap::fromImage(resources::programIcon())));
}
