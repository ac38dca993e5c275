#include "core/dive_code.h"
#include "sheet/main_form.h"

#include "platform/numbers.h"

void TMainForm::UpdateDiveRow(int Row, QString& Code) {
    const QString S0 = trimControls(DiveRows[Row].Dive->text());
    if (S0.size() < 4) {
        for (int c = 4; c <= 20; ++c) DiveGrid->setCell(c, Row, QString());
        return;
    }
    const QString S = replaceFirstSigns(S0);
    Code = S;

    // The last matching entry in file order decides, even with a blank field.
    const QString* found = catalogue.lookup(S, DiveRows[Row].Platform->itemIndex());
    const QString D = found ? *found : QString();
    DiveGrid->setCell(3, Row, D);

    if (trimControls(D).size() <= 1) {
        for (int c = 4; c <= 20; ++c) DiveGrid->setCell(c, Row, QString());
        return;
    }
    const long double v = platform::numbers::strToFloat(D);  // raises before any award cell
    for (int c = 4; c <= 20; ++c) {
        const long double score = v * (c * 0.5L) * 3.0L;
        DiveGrid->setCell(c, Row, platform::numbers::formatFloat("0.00", score));
    }
}
