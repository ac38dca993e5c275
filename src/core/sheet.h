// The dive sheet without its window: the catalogue, six rows of height and code
// with their D.D. and 17 score texts as the cells show them, the picked awards and
// the total. The window hands each row's height and code over as its boxes show
// them and shows what changed; boxes, focus, drawing and events are its business.
#pragma once

#include <QString>
#include <array>
#include <bitset>
#include <optional>

#include "core/catalogue.h"

class Sheet {
public:
    static constexpr int kRows = 6;              // numbered 1 to 6
    static constexpr int kDDColumn = 3;          // the grid column of the D.D.
    static constexpr int kFirstAwardColumn = 4;  // column c stands for the award c × 0.5
    static constexpr int kLastAwardColumn = 20;
    static constexpr int kAwards = kLastAwardColumn - kFirstAwardColumn + 1;

    // What changed since the window last asked, so that it redraws only that.
    struct Changes {
        std::bitset<kRows + 1> dd;      // rows whose D.D. text changed
        std::bitset<kRows + 1> awards;  // rows whose score texts or pick changed
        bool total = false;
    };

    Catalogue& catalogue() { return catalogue_; }
    const Catalogue& catalogue() const { return catalogue_; }

    // The row update: takes the row's height index and code, and from four
    // characters on (after trimming) looks the code up with its signs replaced and
    // writes the D.D. and the scores; under four the scores go blank and the D.D.
    // stays. Gives the code as looked up, or nothing under four characters. A D.D.
    // that does not convert raises EConvertError with the D.D. text already written
    // and the scores as they were.
    std::optional<QString> updateDiveRow(int row, int heightIndex, const QString& code);

    // The height index and code the row's texts were last made from.
    int heightIndex(int row) const { return rows_[row].heightIndex; }
    const QString& code(int row) const { return rows_[row].code; }
    const QString& dd(int row) const { return rows_[row].dd; }
    // The score for an award column, formatted "0.00" with the separator in force
    // when it was written; empty when the row has no scores.
    const QString& score(int column, int row) const { return rows_[row].scores[awardIndex(column)]; }
    // The row's scores from the first award column to the last.
    const std::array<QString, kAwards>& scores(int row) const { return rows_[row].scores; }

    // The award column picked in the row, 0 for none: at most one per row.
    int pickedColumn(int row) const { return rows_[row].pickedColumn; }
    bool isPicked(int column, int row) const { return rows_[row].pickedColumn == column; }
    // The picking rule for an award cell: a picked cell is unpicked, any other is
    // picked in place of the row's pick. The total is updateTotal()'s.
    void togglePick(int column, int row);
    void unpick(int column, int row);
    void clearPicks();

    // Adds the scores of the picked cells that convert with the separator in force
    // (a pick in a row without scores counts for nothing) and formats the sum "0.00".
    void updateTotal();
    const QString& total() const { return total_; }

    // What changed since the last call; the call forgets it.
    Changes takeChanges();

private:
    struct Row {
        int heightIndex = -1;
        QString code;
        QString dd;
        std::array<QString, kAwards> scores;
        int pickedColumn = 0;
        // The D.D. text and separator the scores were made from, while it has scores:
        // the same D.D. again gives the same texts, so they are not made again.
        bool scored = false;
        QString scoredDD;
        QChar scoredSeparator;
    };

    static int awardIndex(int column) { return column - kFirstAwardColumn; }
    void setDD(int row, QLatin1String text);
    void writeScores(int row);
    void blankScores(int row);
    void setPick(int row, int column);

    Catalogue catalogue_;
    std::array<Row, kRows + 1> rows_{};  // 1 to 6
    QString total_;                      // empty until the first updateTotal()
    Changes changes_;
};
