/*
 * Checks what one dive row shows once its code box is read: the D.D. cell, the seventeen award
 * cells and the error dialog. The lookup and short-code tests put the text in quietly and call
 * updateDiveRow themselves, to see the code it hands back. The score and error tests set the text
 * normally, so that the box's change handler runs the update. The D.D. field found for code and
 * height is shown as stored and also read as a number under the decimal separator in force, which
 * gives the awards.
 */
#include <utility>

#include "test_program.h"

namespace {

// Goes into the out parameter before a call. Finding it there afterwards proves that no code was
// assigned, which an empty start value could not tell from an empty code.
const QString kUntouched = QStringLiteral("<untouched>");

// Gives the box a text without a change pass, so that one call of the row
// update can be watched on its own.
void setQuietly(platform::EditBox* box, const QString& text) {
    // The exchange leaves a null handler, so setText has nothing to call. The handler must go back
    // afterwards, or later changes to this box would no longer reach the form.
    platform::NotifyEvent handler = std::exchange(box->onChange, nullptr);
    box->setText(text);
    box->onChange = std::move(handler);
}

// Joins the expected texts, in column order, into the form awards() gives, so that a whole row
// compares as one string: "12.00" and "15.00" become 12.00|15.00.
QString scores(std::initializer_list<const char*> texts) {
    QStringList out;
    for (const char* t : texts) out << QString::fromLatin1(t);
    return out.join(QLatin1Char('|'));
}

}  // namespace

struct LookupCase {
    const char* name;
    const char* box;
    // Index in the height box: 0 is 10m, 1 is 7.5m, 2 is 5m, 3 is 3m, 4 is 1m, and -1 selects
    // none.
    int height;
    const char* code;  // handed back
    const char* dd;    // the D.D. cell
};
void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.name; }

class RowLookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(RowLookup, CodeHandedBackAndDDShown) {
    const LookupCase& c = GetParam();
    TestProgram sheet;
    sheet.heightBox(2)->setItemIndex(c.height);
    setQuietly(sheet.codeBox(2), QString::fromLatin1(c.box));
    QString code = kUntouched;
    sheet.form->updateDiveRow(2, code);
    EXPECT_EQ(code, QString::fromLatin1(c.code));
    EXPECT_EQ(sheet.dd(2), QString::fromLatin1(c.dd));
    EXPECT_EQ(sheet.codeBox(2)->text(), QString::fromLatin1(c.box));  // the row update never writes the box
    EXPECT_EQ(sheet.dd(1), "");                                       // only its own row
    EXPECT_TRUE(sheet.dialogs->shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Signs, RowLookup,
                         ::testing::Values(LookupCase{"Slash", "105/", 0, "105A", "2.1"},
                                           LookupCase{"Backslash", "105\\", 0, "105A", "2.1"},
                                           LookupCase{"Minus", "5253-", 0, "5253C", "3.0"},
                                           LookupCase{"Star", "107*", 0, "107B", "2.7"},
                                           LookupCase{"Plus", "6243+", 0, "6243D", "2.9"},
                                           LookupCase{"SecondSlashStays", "5/3/", 0, "5A3/", "1.3"},
                                           LookupCase{"SlashAndBackslash", "5/3\\", 0, "5A3A", "1.4"},
                                           LookupCase{"SecondMinusStays", "1-1-", 0, "1C1-", "1.5"},
                                           LookupCase{"BlanksTrimmed", " \t5253C ", 0, "5253C", "3.0"},
                                           LookupCase{"FourCharacters", "105A", 0, "105A", "2.1"},
                                           LookupCase{"SixCharacters", "5253CX", 0, "5253CX", "3.4"},
                                           LookupCase{"LongerThanSixNeverMatches", "5253CXY", 0, "5253CXY",
                                                      ""},
                                           LookupCase{"UnknownCode", "9999", 0, "9999", ""},
                                           LookupCase{"UpperCaseMissesLowerCaseEntry", "401B", 0, "401B", ""},
                                           LookupCase{"ExactCaseMatches", "401b", 0, "401b", "3.3"},
                                           LookupCase{"LastEntryWinsEvenBlank", "DUP1", 0, "DUP1", "   "},
                                           LookupCase{"LastEntryWinsAtOtherHeight", "DUP1", 3, "DUP1", "1.0"},
                                           LookupCase{"LastEntryWins", "DUP2", 0, "DUP2", "3.1"},
                                           LookupCase{"Height10m", "5253C", 0, "5253C", "3.0"},
                                           LookupCase{"Height7_5m", "5253C", 1, "5253C", "2.7"},
                                           LookupCase{"Height5m", "5253C", 2, "5253C", "2.5"},
                                           LookupCase{"Height3m", "5253C", 3, "5253C", "2.3"},
                                           LookupCase{"Height1m", "5253C", 4, "5253C", "2.1"},
                                           LookupCase{"NoHeight", "5253C", -1, "5253C", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ShortCase {
    const char* name;
    const char* box;
};
void PrintTo(const ShortCase& c, std::ostream* os) { *os << c.name; }

class ShortCode : public ::testing::TestWithParam<ShortCase> {};

// Under four characters after trimming: the award cells go blank, the D.D. cell
// keeps what it showed and the code is not assigned.
TEST_P(ShortCode, BlanksAwardsKeepsDD) {
    TestProgram sheet;
    sheet.codeBox(1)->setText(QStringLiteral("5253C"));
    ASSERT_EQ(sheet.dd(1), "3.0");
    setQuietly(sheet.codeBox(1), QString::fromLatin1(GetParam().box));
    QString code = kUntouched;
    sheet.form->updateDiveRow(1, code);
    EXPECT_EQ(code, kUntouched);
    EXPECT_EQ(sheet.dd(1), "3.0");
    EXPECT_EQ(sheet.awards(1), TestProgram::noAwards());
}

// The length counts after trimming, with a sign as one character: 52/ is three, and 525 between
// blanks is seven in the box but three once trimmed.
INSTANTIATE_TEST_SUITE_P(UnderFour, ShortCode,
                         ::testing::Values(ShortCase{"Empty", ""}, ShortCase{"One", "5"},
                                           ShortCase{"ThreeWithSign", "52/"},
                                           ShortCase{"ThreeInBlanks", "  525  "},
                                           ShortCase{"OnlyBlanks", "     "}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ScoreCase {
    const char* name;
    QChar separator;
    const char* code;
    const char* dd;  // the D.D. cell
    QString awards;  // columns 4 to 20
};
void PrintTo(const ScoreCase& c, std::ostream* os) { *os << c.name; }

class RowScores : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(RowScores, AwardCells) {
    const ScoreCase& c = GetParam();
    // Declared before the sheet, so it is in force when the form is built and, as locals are
    // destroyed in reverse order, until the form is gone.
    ScopedSeparator separator(c.separator);
    TestProgram sheet;
    sheet.codeBox(3)->setText(QString::fromLatin1(c.code));
    EXPECT_EQ(sheet.dd(3), QString::fromLatin1(c.dd));
    EXPECT_EQ(sheet.awards(3), c.awards);
    EXPECT_TRUE(sheet.dialogs->shown.empty());
}

// Column c stands for the award c / 2, and its cell holds award × D.D. × 3: with D.D. 2.0, column
// 5 gives 2.5 × 2.0 × 3 = 15.00. A field needs at least two characters once its blanks are off. So
// "3. " counts as 3 and gives 18.00 in column 4, and " 25" counts as 25 and gives 150.00, but " 3
// " is shown and not scored, without an error.
INSTANTIATE_TEST_SUITE_P(
    DD, RowScores,
    ::testing::Values(
        ScoreCase{"TwoPointZero", u'.', "DD20", "2.0",
                  scores({"12.00", "15.00", "18.00", "21.00", "24.00", "27.00", "30.00", "33.00", "36.00",
                          "39.00", "42.00", "45.00", "48.00", "51.00", "54.00", "57.00", "60.00"})},
        ScoreCase{"CommaSeparator", u',', "DC20", "2,0",
                  scores({"12,00", "15,00", "18,00", "21,00", "24,00", "27,00", "30,00", "33,00", "36,00",
                          "39,00", "42,00", "45,00", "48,00", "51,00", "54,00", "57,00", "60,00"})},
        // 0.35 × 2.5 × 3 = 2.625: the final 5 rounds away from zero.
        ScoreCase{"TwoDecimalsRoundHalfAway", u'.', "DD35", ".35",
                  scores({"2.10", "2.63", "3.15", "3.68", "4.20", "4.73", "5.25", "5.78", "6.30", "6.83",
                          "7.35", "7.88", "8.40", "8.93", "9.45", "9.98", "10.50"})},
        ScoreCase{"DigitAndSeparatorIsWhole", u'.', "DD3P", "3. ",
                  scores({"18.00", "22.50", "27.00", "31.50", "36.00", "40.50", "45.00", "49.50", "54.00",
                          "58.50", "63.00", "67.50", "72.00", "76.50", "81.00", "85.50", "90.00"})},
        ScoreCase{
            "LeadingBlankRead", u'.', "DD2B", " 25",
            scores({"150.00", "187.50", "225.00", "262.50", "300.00", "337.50", "375.00", "412.50", "450.00",
                    "487.50", "525.00", "562.50", "600.00", "637.50", "675.00", "712.50", "750.00"})},
        ScoreCase{"OneCharacterNotScored", u'.', "DD3B", " 3 ", TestProgram::noAwards()},
        ScoreCase{"BlankFieldShowsBlanks", u'.', "DDBL", "   ", TestProgram::noAwards()},
        ScoreCase{"UnknownCodeEmpty", u'.', "9999", "", TestProgram::noAwards()}),
    [](const auto& info) { return std::string(info.param.name); });

struct ErrorCase {
    const char* name;
    QChar separator;
    const char* before;  // a code that scores, entered first
    const char* code;
    const char* dd;
};
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class RowConversionError : public ::testing::TestWithParam<ErrorCase> {};

// The D.D. cell shows the field, the award cells keep their earlier texts and
// the error names the field as stored.
TEST_P(RowConversionError, ShownOnceAwardsKept) {
    const ErrorCase& c = GetParam();
    ScopedSeparator separator(c.separator);
    TestProgram sheet;
    sheet.codeBox(4)->setText(QString::fromLatin1(c.before));
    const QString before = sheet.awards(4);
    // If the awards were blank to begin with, the last check would pass even when the update had
    // blanked them.
    ASSERT_NE(before, TestProgram::noAwards());
    sheet.dialogs->clear();

    // Seventeen award cells need this one number, yet a field that cannot be read must give one
    // dialog, not one for each cell.
    sheet.codeBox(4)->setText(QString::fromLatin1(c.code));
    EXPECT_EQ(
        sheet.dialogs->errors(),
        QStringList{QStringLiteral("'%1' is not a valid floating point value.").arg(QLatin1String(c.dd))});
    EXPECT_EQ(sheet.dialogs->shown.size(), 1u);
    EXPECT_EQ(sheet.dd(4), QString::fromLatin1(c.dd));
    EXPECT_EQ(sheet.awards(4), before);
}

// The first two fields are numbers under the other separator: 2.0 fails while the comma is in
// force, 2,0 while the point is. A tab beside the digits is an error too, although a leading blank
// is accepted and a tab around the code in the box is trimmed.
INSTANTIATE_TEST_SUITE_P(DD, RowConversionError,
                         ::testing::Values(ErrorCase{"PointUnderComma", u',', "DC20", "DD20", "2.0"},
                                           ErrorCase{"CommaUnderPoint", u'.', "DD20", "DC20", "2,0"},
                                           ErrorCase{"TabBefore", u'.', "DD20", "DDTA", "\t25"},
                                           ErrorCase{"TabAfter", u'.', "DD20", "DDTB", "25\t"},
                                           ErrorCase{"Letters", u'.', "DD20", "DDAB", "ABC"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Unlike a code that is too short, a missing height empties the D.D. cell as well as the awards.
// The code is still handed back, since it comes from the box alone.
TEST(RowUpdate, NoHeightEmptiesDDAndAwards) {
    TestProgram sheet;
    sheet.codeBox(5)->setText(QStringLiteral("5253C"));
    ASSERT_EQ(sheet.dd(5), "3.0");
    sheet.heightBox(5)->setItemIndex(-1);
    QString code;
    sheet.form->updateDiveRow(5, code);
    EXPECT_EQ(code, "5253C");
    EXPECT_EQ(sheet.dd(5), "");
    EXPECT_EQ(sheet.awards(5), TestProgram::noAwards());
}

TEST(RowUpdate, ScoresFollowTheSeparatorInForceAtTheCall) {
    TestProgram sheet;
    sheet.codeBox(6)->setText(QStringLiteral("DD20"));
    EXPECT_EQ(sheet.cell(4, 6), "12.00");
    {
        // Changed while the form is alive, to show that the separator is not kept from the start.
        // The code changes too, because the field of DD20 is written with a point and would raise
        // the conversion error under the comma.
        ScopedSeparator separator(u',');
        sheet.codeBox(6)->setText(QStringLiteral("DC20"));
        EXPECT_EQ(sheet.cell(4, 6), "12,00");
    }
    EXPECT_TRUE(sheet.dialogs->shown.empty());
}
