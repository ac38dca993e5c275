#include <QDir>

#include "platform/application.h"
#include "platform/numbers.h"
#include "sheet/main_form.h"

MainForm::MainForm(QWidget* parent) : platform::Form(parent) { buildFromDescription(); }

void MainForm::prepareSheet(QObject*) {
    // Version and title label.
    version_ = QStringLiteral("1.1");
    appLabel->setCaption(QStringLiteral("Pomtar Didi Vuduvedoze ") + version_ + QStringLiteral("      "));

    // The start folder, taken once: both files are looked for there for the whole run.
    startDir_ = QDir::toNativeSeparators(QDir::currentPath());

    // Header row; the last column's text is fixed and keeps its point under any separator.
    diveGrid->setCell(0, 0, QStringLiteral("Dive # "));
    diveGrid->setCell(1, 0, QStringLiteral("Height"));
    diveGrid->setCell(2, 0, QStringLiteral("Dive"));
    diveGrid->setCell(3, 0, QStringLiteral("D.D."));
    for (int c = 4; c <= 19; ++c)
        diveGrid->setCell(c, 0, QLatin1Char(' ') + platform::numbers::formatFloat("0.0", c * 0.5L));
    diveGrid->setCell(20, 0, QStringLiteral("10.0"));

    // Nothing picked.
    sheet_.clearPicks();

    // Row labels.
    for (int r = 1; r <= 6; ++r) diveGrid->setCell(0, r, QStringLiteral("  # ") + QString::number(r));

    // Column widths.
    diveGrid->setColWidth(0, 40);
    diveGrid->setColWidth(1, 50);
    diveGrid->setColWidth(2, 39);
    for (int c = 3; c <= 20; ++c) diveGrid->setColWidth(c, 33);

    // Boxes and strips. The first move lays the aligned strips out against the
    // window's fixed client area.
    platform::realignChildren(this);
    for (int i = 1; i <= 6; ++i) diveRows[i].heightBox->setLeft(diveGrid->colWidth(0) + diveGrid->left() + 1);
    for (int i = 1; i <= 6; ++i)
        diveRows[i].codeBox->setLeft(diveGrid->colWidth(0) + diveGrid->colWidth(1) + diveGrid->left() + 2);
    int sum = 0;
    for (int c = 0; c < diveGrid->colCount(); ++c) sum += diveGrid->colWidth(c) + 1;
    setWidth(sum + 13);  // the fixed size puts it back at once
    panelMenu->setTop(diveGrid->top() + diveGrid->height());
    panelBottom->setTop(panelMenu->top() + panelMenu->height());
    competitorBottomImage->setWidth(panelTop->width() - 40);
    competitorTopImage->setWidth(panelBottom->width() - 40);
    diveGrid->setWidth(panelBottom->width() - 22);
    panelMenu->setWidth(diveGrid->width());
    cornerTopRight->setLeft(panelTop->width() - 27);
    cornerBottomRight->setLeft(panelTop->width() - 27);
    // The grid is made wide enough for all its columns, so its view never scrolls
    // and the boxes stay over columns 1 and 2.
    diveGrid->setWidth(qMax(diveGrid->width(), sum));

    // The catalogue; an error here ends the first show before the settings are read.
    loadCatalogue();

    // The current cell (4, 1): the grid asks the picking rule, which picks the
    // cell, so the pick is taken back at once and nothing is picked.
    diveGrid->setCol(4);
    diveGrid->setRow(1);
    sheet_.unpick(4, 1);
    showChanges();

    // The settings, last: the window's place, the lists and the current list.
    readSettings();
}

void MainForm::loadCatalogue() {
    ::loadCatalogue(sheet_.catalogue(), startDir_, [](const QString& text) {
        platform::Application::instance().dialogs().showMessage(text);
    });
}
