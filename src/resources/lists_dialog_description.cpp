// The lists dialog's description: two flat panels, four bitmap buttons and the
// table of lists, with their event bindings.
#include "lists/lists_dialog.h"

#include "platform/fonts.h"
#include "platform/window_manager.h"
#include "resources/handler.h"
#include "resources/pictures.h"

using namespace platform;
using resources::handler;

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

void ListsDialog::buildFromDescription() {
    setObjectName(QStringLiteral("ListsDialog"));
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
    onCreate = handler(this, &ListsDialog::prepareTable);

    panelButtons = new Panel(this);
    panelButtons->setObjectName(QStringLiteral("PanelButtons"));
    panelButtons->setBounds(0, 223, 470, 40);
    panelButtons->setAlign(Align::Bottom);
    panelButtons->setColor(palette().color(QPalette::Button));

    panelTable = new Panel(this);
    panelTable->setObjectName(QStringLiteral("PanelTable"));
    panelTable->setBounds(0, 0, 470, 223);
    panelTable->setAlign(Align::Client);
    panelTable->setColor(palette().color(QPalette::Button));

    buttonOpen = makeButton(panelButtons, "ButtonOpen", 24, "Open", mrOk, resources::glyphOpen(), 1);
    buttonRename =
        makeButton(panelButtons, "ButtonRename", 136, "Rename", mrNone, resources::glyphRename(), 1);
    buttonRename->onClick = handler(this, &ListsDialog::renameList);
    buttonDelete =
        makeButton(panelButtons, "ButtonDelete", 248, "Delete", mrNone, resources::glyphDelete(), 2);
    // Delete is the Cancel button, so Esc deletes the current list without asking:
    // the dialog has always behaved so.
    buttonDelete->setCancel(true);
    buttonDelete->onClick = handler(this, &ListsDialog::deleteList);
    buttonClose = makeButton(panelButtons, "ButtonClose", 360, "&Close", mrNone, resources::glyphClose(), 2);
    buttonClose->onClick = handler(this, &ListsDialog::closeDialog);

    listsGrid = new StringGrid(panelTable);
    listsGrid->setObjectName(QStringLiteral("ListsGrid"));
    listsGrid->setAlign(Align::Client);
    listsGrid->setBounds(0, 0, 470, 223);
    listsGrid->setColCount(9);
    listsGrid->setRowCount(2);
    listsGrid->setFixedRows(1);
    listsGrid->setFixedCols(0);
    listsGrid->setDefaultColWidth(40);
    listsGrid->setDefaultRowHeight(16);
    listsGrid->setRowSelect(true);
    listsGrid->setSunkenBorder(true);
    listsGrid->setFocusPolicy(Qt::StrongFocus);
    listsGrid->onDblClick = handler(this, &ListsDialog::openOnDoubleClick);

    setTabOrder(buttonOpen, buttonRename);
    setTabOrder(buttonRename, buttonDelete);
    setTabOrder(buttonDelete, buttonClose);
    setTabOrder(buttonClose, listsGrid);
}
