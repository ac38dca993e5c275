// The sheet's rules without a window: the row update, the picks, the total and
// what the window is told to show again.
#include <QStringList>

#include "core/sheet.h"
#include "core_support.h"
#include "platform/errors.h"

namespace {

// A catalogue line with the code at 10 and the 10m and 3m D.D. fields at 28 and 23.
QByteArray line(const char* code, const char* dd10m, const char* dd3m = "") {
    // Each replace swaps blanks for as many characters, so the line stays 38 wide. Offsets count
    // from 0: column 10 is offset 9. An empty D.D. replaces nothing and leaves its field blank.
    QByteArray text(38, ' ');
    text.replace(9, qstrlen(code), code);
    text.replace(27, qstrlen(dd10m), dd10m);
    text.replace(22, qstrlen(dd3m), dd3m);
    return text;
}

// Gives each test a new sheet with its own small catalogue. The DD codes carry odd D.D. fields: a
// leading blank, a lone digit between blanks, and letters that do not convert.
class SheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const QByteArray& l : {line("5253C", "3.0", "2.3"), line("105A", "2.1"), line("DD2B", " 25"),
                                    line("DD3B", " 3 "), line("DDAB", "ABC")}) {
            sheet.catalogue().append();
            sheet.catalogue().fillLast(l);
        }
    }

    QString scores(int row) const {
        QStringList out;
        for (int c = Sheet::kFirstAwardColumn; c <= Sheet::kLastAwardColumn; ++c) out << sheet.score(c, row);
        return out.join(QLatin1Char('|'));
    }
    // Blank scores still leave the separators between them, so this is a run of bars and not an
    // empty string.
    static QString noScores() { return QStringList(Sheet::kAwards, QString()).join(QLatin1Char('|')); }

    Sheet sheet;
};

}  // namespace

// One update of a fresh row and what it should leave there. lookedUp is the code as the sheet
// reads it, or nullopt when the entry is too short to look up; height -1 means none is chosen.
struct RowCase {
    const char* name;
    int height;
    const char* code;
    std::optional<QString> lookedUp;
    const char* dd;
    const char* firstScore;  // award 2.0
    const char* lastScore;   // award 10.0
};
void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }

class SheetRow : public SheetTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(SheetRow, DDAndScores) {
    const RowCase& c = GetParam();
    // The return value is the tidied code, while code() keeps the entry as typed: " 5253- "
    // returns "5253C" but is stored with its blanks and sign.
    EXPECT_EQ(sheet.updateDiveRow(2, c.height, QString::fromLatin1(c.code)), c.lookedUp);
    EXPECT_EQ(sheet.heightIndex(2), c.height);
    EXPECT_EQ(sheet.code(2), QString::fromLatin1(c.code));
    EXPECT_EQ(sheet.dd(2), QString::fromLatin1(c.dd));
    EXPECT_EQ(sheet.score(4, 2), QString::fromLatin1(c.firstScore));
    EXPECT_EQ(sheet.score(20, 2), QString::fromLatin1(c.lastScore));
    EXPECT_EQ(scores(1), noScores());  // only its own row
}

// A score is D.D. x award x 3, so 3.0 gives 18.00 at award 2.0 and 90.00 at 10.0. " 25" is read as
// 25 and gives 150.00, whereas " 3 " is shown but not scored. A blank catalogue field shows its
// three spaces; an unknown code or missing height shows an empty text.
INSTANTIATE_TEST_SUITE_P(
    Cases, SheetRow,
    ::testing::Values(RowCase{"Found", 0, "5253C", "5253C", "3.0", "18.00", "90.00"},
                      RowCase{"OtherHeight", 3, "5253C", "5253C", "2.3", "13.80", "69.00"},
                      RowCase{"SignsAndBlanks", 0, " 5253- ", "5253C", "3.0", "18.00", "90.00"},
                      RowCase{"NoHeight", -1, "5253C", "5253C", "", "", ""},
                      RowCase{"Unknown", 0, "9999", "9999", "", "", ""},
                      RowCase{"BlankField", 3, "105A", "105A", "   ", "", ""},
                      RowCase{"OneCharacterField", 0, "DD3B", "DD3B", " 3 ", "", ""},
                      RowCase{"LeadingBlankRead", 0, "DD2B", "DD2B", " 25", "150.00", "750.00"},
                      RowCase{"UnderFour", 0, "52/", std::nullopt, "", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SheetTest, ShortCodeBlanksTheScoresAndKeepsTheDD) {
    sheet.updateDiveRow(1, 0, QStringLiteral("5253C"));
    EXPECT_EQ(sheet.updateDiveRow(1, 0, QStringLiteral("525")), std::nullopt);
    // A short code leaves the D.D. of the previous entry in place, so a D.D. on show does not mean
    // the row has scores.
    EXPECT_EQ(sheet.dd(1), "3.0");
    EXPECT_EQ(scores(1), noScores());
}

TEST_F(SheetTest, UnconvertibleDDIsWrittenAndTheScoresKept) {
    sheet.updateDiveRow(5, 0, QStringLiteral("5253C"));
    const QString before = scores(5);
    // Drops the changes of the first update, so that the flags checked below come from the failing
    // one alone.
    sheet.takeChanges();
    try {
        sheet.updateDiveRow(5, 0, QStringLiteral("DDAB"));
        FAIL() << "no error";
    } catch (const platform::EConvertError& e) {
        EXPECT_EQ(e.message(), "'ABC' is not a valid floating point value");
    }
    // The D.D. is stored before it is converted, so the exception leaves the new D.D. beside the
    // scores of the old one.
    EXPECT_EQ(sheet.dd(5), "ABC");
    EXPECT_EQ(scores(5), before);
    const Sheet::Changes changes = sheet.takeChanges();
    EXPECT_TRUE(changes.dd[5]);
    EXPECT_FALSE(changes.awards[5]);
    // The same D.D. fails again at every update.
    EXPECT_THROW(sheet.updateDiveRow(5, 0, QStringLiteral("DDAB")), platform::EConvertError);
}

TEST_F(SheetTest, ScoresKeepTheSeparatorTheyWereWrittenWith) {
    sheet.updateDiveRow(1, 0, QStringLiteral("DD2B"));
    {
        // The comma holds only to the end of this block. Row 1 was scored before it and row 2
        // within it, so their texts differ though their D.D. is the same.
        ScopedSeparator comma(u',');
        sheet.updateDiveRow(2, 0, QStringLiteral("DD2B"));
        EXPECT_EQ(sheet.score(4, 1), "150.00");
        EXPECT_EQ(sheet.score(4, 2), "150,00");
        sheet.togglePick(4, 1);
        // Award columns are twice the award: column 5 is 2.5, and 25 x 2.5 x 3 is 187.50.
        sheet.togglePick(5, 2);
        sheet.updateTotal();
        EXPECT_EQ(sheet.total(), "187,50");  // the point's score counts for nothing
    }
    // The same D.D. under another separator is written again.
    sheet.updateDiveRow(2, 0, QStringLiteral("DD2B"));
    EXPECT_EQ(sheet.score(4, 2), "150.00");
    sheet.updateTotal();
    // Both picks now read with a point: 150.00 + 187.50.
    EXPECT_EQ(sheet.total(), "337.50");
}

TEST_F(SheetTest, PicksOnePerRowKeptWhateverTheRowShows) {
    const struct {
        const char* name;
        int column, row;
        // 0 stands for no pick. The steps share one sheet, so each expected list builds on the
        // step before.
        std::vector<int> picked;  // picked column of rows 1 to 3
    } steps[] = {
        {"pick", 7, 2, {0, 7, 0}},   {"other row", 9, 3, {0, 7, 9}},    {"same row", 8, 2, {0, 8, 9}},
        {"unpick", 8, 2, {0, 0, 9}}, {"pick again", 20, 2, {0, 20, 9}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        sheet.togglePick(s.column, s.row);
        EXPECT_EQ((std::vector<int>{sheet.pickedColumn(1), sheet.pickedColumn(2), sheet.pickedColumn(3)}),
                  s.picked);
    }
    // Column 20 is the one picked in row 2, so unpicking 19 must change nothing.
    sheet.unpick(19, 2);
    EXPECT_TRUE(sheet.isPicked(20, 2));
    sheet.unpick(20, 2);
    EXPECT_FALSE(sheet.isPicked(20, 2));
    sheet.clearPicks();
    EXPECT_EQ(sheet.pickedColumn(3), 0);
}

TEST_F(SheetTest, TotalCountsPicksOnceTheirRowsHaveScores) {
    sheet.togglePick(10, 1);
    sheet.togglePick(12, 2);
    sheet.updateTotal();
    // Neither row has a dive yet, so the picks add nothing, but the total is still written as a
    // number.
    EXPECT_EQ(sheet.total(), "0.00");
    sheet.updateDiveRow(1, 0, QStringLiteral("5253C"));  // 3.0 x 5.0 x 3
    sheet.updateDiveRow(2, 3, QStringLiteral("5253C"));  // 2.3 x 6.0 x 3
    sheet.updateTotal();
    EXPECT_EQ(sheet.total(), "86.40");
    // An empty code blanks the scores of row 1 and its 45.00 leaves the total, yet the pick stays
    // and would count again with a new dive.
    sheet.updateDiveRow(1, 0, QString());
    sheet.updateTotal();
    EXPECT_EQ(sheet.total(), "41.40");
    EXPECT_EQ(sheet.pickedColumn(1), 10);
}

// The window shows only what changed: an update that gives the same texts, or a
// total that reads the same, tells it nothing.
TEST_F(SheetTest, ChangesNameOnlyWhatChanged) {
    EXPECT_EQ(sheet.total(), "");
    sheet.updateTotal();
    Sheet::Changes c = sheet.takeChanges();
    // The total goes from an empty text to "0.00", which counts as a change.
    EXPECT_TRUE(c.total);
    EXPECT_TRUE(c.dd.none() && c.awards.none());

    sheet.updateDiveRow(3, 0, QStringLiteral("5253C"));
    c = sheet.takeChanges();
    // Rows count from 1, so the set has one bit more than there are rows and bit 3 is row 3.
    EXPECT_EQ(c.dd, std::bitset<Sheet::kRows + 1>().set(3));
    EXPECT_EQ(c.awards, std::bitset<Sheet::kRows + 1>().set(3));

    sheet.updateDiveRow(3, 0, QStringLiteral("5253-"));  // the same entry again
    sheet.updateDiveRow(4, 0, QStringLiteral("52"));     // blank already
    sheet.updateTotal();
    c = sheet.takeChanges();
    EXPECT_TRUE(c.dd.none() && c.awards.none());
    EXPECT_FALSE(c.total);

    sheet.togglePick(6, 3);
    sheet.updateTotal();
    c = sheet.takeChanges();
    // A pick marks the awards of its row as changed even though the score texts stay the same.
    // Column 6 is award 3.0, so the total becomes 3.0 x 3.0 x 3 = 27.00.
    EXPECT_EQ(c.awards, std::bitset<Sheet::kRows + 1>().set(3));
    EXPECT_TRUE(c.total);
    EXPECT_EQ(sheet.total(), "27.00");
}
