#include "sheet/main_form.h"

#include "platform/application.h"
#include "platform/numbers.h"

#include <QDir>

TMainForm::TMainForm(QWidget* parent) : platform::Form(parent) { buildFromDescription(); }

void TMainForm::FormShow(QObject*) {
    // 1-2: version and title label.
    Version = QStringLiteral("1.1");
    AppLabel->setCaption(QStringLiteral("Pomtar Didi Vuduvedoze ") + Version + QStringLiteral("      "));

    // 3: the start folder, once.
    StartDir = QDir::toNativeSeparators(QDir::currentPath());

    // 4: header row.
    DiveGrid->setCell(0, 0, QStringLiteral("Dive # "));
    DiveGrid->setCell(1, 0, QStringLiteral("Height"));
    DiveGrid->setCell(2, 0, QStringLiteral("Dive"));
    DiveGrid->setCell(3, 0, QStringLiteral("D.D."));
    for (int c = 4; c <= 19; ++c)
        DiveGrid->setCell(c, 0, QLatin1Char(' ') + platform::numbers::formatFloat("0.0", c * 0.5L));
    DiveGrid->setCell(20, 0, QStringLiteral("10.0"));

    // 5: nothing picked.
    sheet_.clearPicks();

    // 6: row labels.
    for (int r = 1; r <= 6; ++r) DiveGrid->setCell(0, r, QStringLiteral("  # ") + QString::number(r));

    // 7: column widths.
    DiveGrid->setColWidth(0, 40);
    DiveGrid->setColWidth(1, 50);
    DiveGrid->setColWidth(2, 39);
    for (int c = 3; c <= 20; ++c) DiveGrid->setColWidth(c, 33);

    // 8: the row table.
    for (int i = 1; i <= 6; ++i) DiveRows[i].Platform = Platform[i];
    for (int i = 1; i <= 6; ++i) DiveRows[i].Dive = Dive[i];

    // 9: boxes and strips. The first move lays the aligned strips out against the
    // window's fixed client area.
    platform::realignChildren(this);
    for (int i = 1; i <= 6; ++i) DiveRows[i].Platform->setLeft(DiveGrid->colWidth(0) + DiveGrid->left() + 1);
    for (int i = 1; i <= 6; ++i)
        DiveRows[i].Dive->setLeft(DiveGrid->colWidth(0) + DiveGrid->colWidth(1) + DiveGrid->left() + 2);
    int sum = 0;
    for (int c = 0; c < DiveGrid->colCount(); ++c) sum += DiveGrid->colWidth(c) + 1;
    setWidth(sum + 13);  // the fixed size puts it back at once
    PanelMenu->setTop(DiveGrid->top() + DiveGrid->height());
    PanelBottom->setTop(PanelMenu->top() + PanelMenu->height());
    CompetitorBottomImage->setWidth(PanelTop->width() - 40);
    CompetitorTopImage->setWidth(PanelBottom->width() - 40);
    DiveGrid->setWidth(PanelBottom->width() - 22);
    PanelMenu->setWidth(DiveGrid->width());
    TR->setLeft(PanelTop->width() - 27);
    BR->setLeft(PanelTop->width() - 27);
    // The grid is made wide enough for all its columns, so its view never scrolls
    // and the boxes stay over columns 1 and 2.
    DiveGrid->setWidth(qMax(DiveGrid->width(), sum));

    // 10: the catalogue.
    LoadCatalogue();

    // 11: the current cell (4, 1) through the picking rule, then nothing picked.
    DiveGrid->setCol(4);
    DiveGrid->setRow(1);
    sheet_.unpick(4, 1);
    showChanges();

    // 12: the settings.
    ReadSettings();
}

void TMainForm::LoadCatalogue() {
    ::loadCatalogue(sheet_.catalogue(), StartDir,
                    [](const QString& text) { platform::Application::instance().dialogs().showMessage(text); });
}
