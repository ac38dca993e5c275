// The main window's description: every control in creation order with its
// properties and event bindings. Later siblings lie above earlier ones.
#include "sheet/main_form.h"

#include "platform/fonts.h"
#include "platform/picture.h"
#include "resources/outline.h"
#include "resources/pictures.h"

#include <QIcon>
#include <QPixmap>

using namespace platform;

namespace {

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

void TMainForm::buildFromDescription() {
    setObjectName(QStringLiteral("MainForm"));
    setCaption(QStringLiteral("Didi Vuduvedoze"));
    setFont(programFont());
    setAttribute(Qt::WA_DeleteOnClose, false);
    move(398, 143);
    resize(763, 199);
    onShow = [this](QObject* s) { FormShow(s); };
    onClose = [this](QObject* s, CloseAction& a) { FormClose(s, a); };

    PanelMain = make<Panel>(this, "PanelMain", 0, 20, 763, 179);
    PanelMain->setAlign(Align::Client);
    PanelMain->setColor(Qt::black);

    PanelBottom = make<Panel>(PanelMain, "PanelBottom", 0, 175, 763, 20);
    PanelBottom->setColor(PanelMain->color());

    BL = make<Picture>(PanelBottom, "BL", 0, 0, 20, 20);
    BL->setAlign(Align::Left);
    BL->setAutoSize(true);
    BL->setTransparent(true);
    BL->setImage(resources::rodLeftEnd());

    BR = make<Picture>(PanelBottom, "BR", 743, 0, 20, 20);
    BR->setAutoSize(true);
    BR->setTransparent(true);
    BR->setImage(resources::rodRightEnd());

    CompetitorBottomImage = make<Picture>(PanelBottom, "CompetitorBottomImage", 20, 0, 725, 15);
    CompetitorBottomImage->setStretch(true);
    CompetitorBottomImage->setImage(decodeJpeg(resources::bottomStripJpeg()));

    DiveGrid = make<StringGrid>(PanelMain, "DiveGrid", 9, 1, 763, 154);
    DiveGrid->setColCount(21);
    DiveGrid->setRowCount(7);
    DiveGrid->setFixedRows(1);
    DiveGrid->setFixedCols(0);
    DiveGrid->setDefaultRowHeight(21);
    DiveGrid->setDefaultDrawing(false);
    DiveGrid->setBackground(Qt::white);
    DiveGrid->setFocusPolicy(Qt::ClickFocus);  // takes the focus on a press, no tab stop
    DiveGrid->onDrawCell = [this](QObject* s, int c, int r, const QRect& rect, GridDrawState st) {
        DiveGridDrawCell(s, c, r, rect, st);
    };
    DiveGrid->onSelectCell = [this](QObject* s, int c, int r, bool& can) {
        DiveGridSelectCell(s, c, r, can);
    };

    const QStringList heights{QStringLiteral("10m"), QStringLiteral("7.5m"), QStringLiteral("5m"),
                              QStringLiteral("3m"), QStringLiteral("1m")};
    for (int i = 1; i <= 6; ++i) {
        const QByteArray name = "Platform" + QByteArray::number(i);
        auto* box = make<DropDownList>(PanelMain, name.constData(), 72, 23 + 22 * (i - 1), 50, 21);
        box->setTag(i);
        box->setItems(heights);
        box->setHint(QStringLiteral("Select a board height"));
        box->setFocusPolicy(Qt::ClickFocus);
        box->onChange = [this](QObject* s) { Platform1Change(s); };
        box->onKeyUp = [this](QObject* s, quint16& k, Qt::KeyboardModifiers m) { Platform1KeyUp(s, k, m); };
        Platform[i] = box;
    }

    for (int i = 6; i >= 1; --i) {
        const QByteArray name = "Dive" + QByteArray::number(i);
        auto* box = make<EditBox>(PanelMain, name.constData(), 134, 23 + 22 * (i - 1), 40, 21);
        box->setTag(i);
        box->setUpperCase(true);
        box->setMaxLength(5);
        box->setHint(QStringLiteral("Enter a valid dive"));
        box->setFocusPolicy(Qt::StrongFocus);
        if (i == 1) box->setText(QStringLiteral("5253C"));  // before any handler is bound
        box->onChange = [this](QObject* s) { Dive1Change(s); };
        box->onClick = [this](QObject* s) { Dive1Click(s); };
        box->onKeyUp = [this](QObject* s, quint16& k, Qt::KeyboardModifiers m) { Platform1KeyUp(s, k, m); };
        Dive[i] = box;
    }
    for (int i = 1; i < 6; ++i) setTabOrder(Dive[i], Dive[i + 1]);

    PanelMenu = make<Panel>(PanelMain, "PanelMenu", 9, 156, 763, 19);
    PanelMenu->setColor(Qt::white);
    PanelMenu->setLoweredBorder(Qt::black, 1);

    ButtonExit = makeLink(PanelMenu, "ButtonExit", 20, 40, "[ Exit ]", "Close the application", true);
    ButtonExit->onClick = [this](QObject* s) { LMDSimpleLabel1Click(s); };
    ButtonCredits = makeLink(PanelMenu, "ButtonCredits", 676, 58, "[ Credits ]",
                             "Written for my lovely wife", true);
    ButtonCredits->onClick = [this](QObject* s) { LMDSimpleLabel2Click(s); };
    ButtonSave = makeLink(PanelMenu, "ButtonSave", 412, 130, "[ Remember This List ]",
                          "Save this list and add it to my dive lists", true);
    ButtonSave->onClick = [this](QObject* s) { LMDSimpleLabel3Click(s); };
    ButtonMyLists = makeLink(PanelMenu, "ButtonMyLists", 556, 95, "[ My Dive Lists ]",
                             "Manage my dive lists", false);
    ButtonMyLists->onClick = [this](QObject* s) { LMDSimpleLabel4Click(s); };

    TotPoints = make<LinkLabel>(PanelMenu, "TotPoints", 344, 0, 49, 19);
    TotPoints->setAutoSize(false);  // keeps 49 x 19 whatever the total
    TotPoints->setCaption(QStringLiteral("0.00"));
    TotPoints->setFill(QColor(255, 255, 0));
    TotPoints->setFont(programFont(true));
    TotPoints->setFontColor(Qt::black);
    TotPoints->setSunken(true);

    ButtonClear = makeLink(PanelMenu, "ButtonClear", 100, 96, "[ Clear this List ]",
                           "Clear out these dives", true);
    ButtonClear->onClick = [this](QObject* s) { ButtonClearClick(s); };

    PanelTop = make<Panel>(this, "PanelTop", 0, 0, 763, 20);
    PanelTop->setAlign(Align::Top);
    PanelTop->setColor(Qt::white);
    PanelTop->setEnabled(false);  // the mouse over it belongs to the window: the drag strip

    CompetitorTopImage = make<Picture>(PanelTop, "CompetitorTopImage", 20, 5, 253, 11);
    CompetitorTopImage->setStretch(true);
    CompetitorTopImage->setTransparent(true);
    CompetitorTopImage->setEnabled(false);
    CompetitorTopImage->setImage(resources::rodBody());

    Image1 = make<Picture>(PanelTop, "Image1", 0, 0, 20, 20);
    Image1->setAlign(Align::Left);
    Image1->setAutoSize(true);
    Image1->setTransparent(true);
    Image1->setImage(resources::rodLeftEnd());

    TR = make<Picture>(PanelTop, "TR", 743, 0, 20, 20);
    TR->setAutoSize(true);
    TR->setTransparent(true);
    TR->setImage(resources::rodRightEnd());

    AppLabel = make<LinkLabel>(PanelTop, "AppLabel", 20, 0, 743, 20);
    AppLabel->setAlign(Align::Client);
    AppLabel->setCaption(QStringLiteral("AppLabel"));
    AppLabel->setFont(programFont(true));
    AppLabel->setFontColor(Qt::black);

    LMDShapeHint1 = std::make_unique<BalloonHint>();

    LMDFormShape1 = std::make_unique<FormShape>(
        this,
        QSize(resources::kShapeBitmapSize.width() + resources::kShadowDepth,
              resources::kShapeBitmapSize.height() + resources::kShadowDepth),
        FormShape::rectanglesFromRegionData(resources::mainWindowRegionData()));

    setWindowIcon(QIcon(QPixmap::fromImage(resources::programIcon())));
}
