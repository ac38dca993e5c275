#include "core/sheet.h"

#include <utility>

#include "core/dive_code.h"
#include "platform/numbers.h"

using platform::numbers::decimalSeparator;
using platform::numbers::formatFloat;

std::optional<QString> Sheet::updateDiveRow(int row, int heightIndex, const QString& code) {
    Row& sheetRow = rows_[row];
    sheetRow.heightIndex = heightIndex;
    sheetRow.code = code;
    const QString trimmed = trimControls(code);
    if (trimmed.size() < 4) {
        blankScores(row);
        return std::nullopt;
    }
    const QString lookedUp = replaceFirstSigns(trimmed);

    // The last matching entry in file order decides, even with a blank field.
    setDD(row, catalogue_.lookup(lookedUp, heightIndex).value_or(QLatin1String()));

    if (trimControls(sheetRow.dd).size() <= 1)
        blankScores(row);
    else
        writeScores(row);
    return lookedUp;
}

void Sheet::setDD(int row, QLatin1String text) {
    Row& sheetRow = rows_[row];
    if (sheetRow.dd == text) return;
    sheetRow.dd = text;
    changes_.dd.set(row);
}

void Sheet::writeScores(int row) {
    Row& sheetRow = rows_[row];
    const QChar separator = decimalSeparator();
    if (sheetRow.scored && sheetRow.scoredDD == sheetRow.dd && sheetRow.scoredSeparator == separator) return;
    const long double dd = platform::numbers::strToFloat(sheetRow.dd);  // raises before any score changes
    for (int column = kFirstAwardColumn; column <= kLastAwardColumn; ++column)
        sheetRow.scores[awardIndex(column)] = formatFloat("0.00", dd * (column * 0.5L) * 3.0L);
    sheetRow.scored = true;
    sheetRow.scoredDD = sheetRow.dd;
    sheetRow.scoredSeparator = separator;
    changes_.awards.set(row);
}

void Sheet::blankScores(int row) {
    Row& sheetRow = rows_[row];
    sheetRow.scored = false;
    bool changed = false;
    for (QString& score : sheetRow.scores) {
        if (score.isEmpty()) continue;
        score.clear();
        changed = true;
    }
    if (changed) changes_.awards.set(row);
}

void Sheet::setPick(int row, int column) {
    if (rows_[row].pickedColumn == column) return;
    rows_[row].pickedColumn = column;
    changes_.awards.set(row);
}

void Sheet::togglePick(int column, int row) { setPick(row, isPicked(column, row) ? 0 : column); }

void Sheet::unpick(int column, int row) {
    if (isPicked(column, row)) setPick(row, 0);
}

void Sheet::clearPicks() {
    for (int row = 1; row <= kRows; ++row) setPick(row, 0);
}

void Sheet::updateTotal() {
    // Each score is added in extended precision and the sum rounded to a double after
    // every addition, column by column and row by row: totals have always been
    // reckoned so, and the last digit of one can depend on it.
    double sum = 0;
    for (int column = kFirstAwardColumn; column <= kLastAwardColumn; ++column) {
        for (int row = 1; row <= kRows; ++row) {
            if (!isPicked(column, row)) continue;
            const QString& text = score(column, row);
            if (text.isEmpty()) continue;
            // A score written with another separator counts for nothing, silently.
            if (auto value = platform::numbers::tryStrToFloat(text))
                sum = static_cast<double>(static_cast<long double>(sum) + *value);
        }
    }
    const QString text = formatFloat("0.00", sum);
    if (text == total_) return;
    total_ = text;
    changes_.total = true;
}

Sheet::Changes Sheet::takeChanges() { return std::exchange(changes_, Changes{}); }
