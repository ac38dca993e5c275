// The lists dialog's description: two flat panels, four bitmap buttons and the
// table of lists, with their event bindings.
#include "lists/lists_dialog.h"

#include "platform/fonts.h"
#include "platform/windowmanager.h"
#include "resources/pictures.h"

using namespace platform;

namespace {

BitButton* makeButton(QWidget* parent, const char* name, int left, const char* caption, int result,
                      const QImage& glyph, int images) {
    auto* button = new BitButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setBounds(left, 8, 75, 25);
    button->setText(QLatin1String(caption));
    button->setModalResultValue(result);
    button->setGlyph(glyph, images);
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

}  // namespace

void TMyDiveLists::buildFromDescription() {
    setObjectName(QStringLiteral("MyDiveLists"));
    setCaption(QStringLiteral("MyDiveLists"));
    setWindowTitle(caption());
    // A sizable tool window with a small caption bar and no window buttons.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    offerNoMinimiseOrMaximise(*this);
    setFont(programFont());
    setPosition(FormPosition::MainFormCenter);
    // Laid out for a client area of 470 x 263; where the frame differs, the
    // panels follow whatever client area the outer size leaves.
    setOuterSize(478, 290);
    onCreate = [this](QObject* s) { FormCreate(s); };

    LMDSimplePanel1 = new Panel(this);
    LMDSimplePanel1->setObjectName(QStringLiteral("LMDSimplePanel1"));
    LMDSimplePanel1->setBounds(0, 223, 470, 40);
    LMDSimplePanel1->setAlign(Align::Bottom);
    LMDSimplePanel1->setColor(palette().color(QPalette::Button));

    LMDSimplePanel2 = new Panel(this);
    LMDSimplePanel2->setObjectName(QStringLiteral("LMDSimplePanel2"));
    LMDSimplePanel2->setBounds(0, 0, 470, 223);
    LMDSimplePanel2->setAlign(Align::Client);
    LMDSimplePanel2->setColor(palette().color(QPalette::Button));

    ButtonOpen = makeButton(LMDSimplePanel1, "ButtonOpen", 24, "Open", mrOk, resources::glyphOpen(), 1);
    BitBtn2 = makeButton(LMDSimplePanel1, "BitBtn2", 136, "Rename", mrNone, resources::glyphRename(), 1);
    BitBtn2->onClick = [this](QObject* s) { BitBtn2Click(s); };
    BitBtn3 = makeButton(LMDSimplePanel1, "BitBtn3", 248, "Delete", mrNone, resources::glyphDelete(), 2);
    BitBtn3->setCancel(true);
    BitBtn3->onClick = [this](QObject* s) { BitBtn3Click(s); };
    BitBtn4 = makeButton(LMDSimplePanel1, "BitBtn4", 360, "&Close", mrNone, resources::glyphClose(), 2);
    BitBtn4->onClick = [this](QObject* s) { BitBtn4Click(s); };

    Dive_Lists = new StringGrid(LMDSimplePanel2);
    Dive_Lists->setObjectName(QStringLiteral("Dive_Lists"));
    Dive_Lists->setAlign(Align::Client);
    Dive_Lists->setBounds(0, 0, 470, 223);
    Dive_Lists->setColCount(9);
    Dive_Lists->setRowCount(2);
    Dive_Lists->setFixedRows(1);
    Dive_Lists->setFixedCols(0);
    Dive_Lists->setDefaultColWidth(40);
    Dive_Lists->setDefaultRowHeight(16);
    Dive_Lists->setRowSelect(true);
    Dive_Lists->setSunkenBorder(true);
    Dive_Lists->setFocusPolicy(Qt::StrongFocus);
    Dive_Lists->onDblClick = [this](QObject* s) { Dive_ListsDblClick(s); };

    setTabOrder(ButtonOpen, BitBtn2);
    setTabOrder(BitBtn2, BitBtn3);
    setTabOrder(BitBtn3, BitBtn4);
    setTabOrder(BitBtn4, Dive_Lists);
}
