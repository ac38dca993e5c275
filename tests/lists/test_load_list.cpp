/*
 * Starts the program on settings built by the tests and checks what loading the current list puts
 * into the sheet: height boxes, dive codes, table cells and reported errors. LoadAtStart looks at
 * the load that the start itself performs. The LoadCurrentList tests then call loadCurrentList()
 * on the running form, after setCurrent() where another list is wanted, or examine the table more
 * closely. Expected codes are six entries, one per dive row, with an empty string for a row
 * without a dive.
 */
#include "test_program.h"

namespace {

// Two lists: list 1 all on 3m with 5253B and 107B; list 2 given by the case.
QByteArray twoLists(const QByteArray& last, const QByteArray& heights2 = "000000") {
    // List 1 stores only two dives; the four missing entries must load as empty rows.
    return "[Form]\r\nLeft=0\r\nTop=0\r\n[DiveLists]\r\nCount=2\r\nLast=" + last +
           "\r\nName1=Springboard\r\nHeight1=333333\r\nDive1-1=5253B\r\nDive1-2=107B\r\n"
           "Name2=Mixed\r\nHeight2=" +
           heights2 +
           "\r\nDive2-1=5253B\r\nDive2-2=5253C\r\nDive2-3=52\r\n"
           "Dive2-4=5253B\r\nDive2-5=\r\nDive2-6=107B\r\n";
}

}  // namespace

// Heights are the positions chosen in the height boxes, 0 to 4, with -1 for a box without a
// choice.
struct LoadCase {
    const char* name;
    QByteArray last;
    QByteArray heights2;
    std::vector<int> heights;
    QStringList codes;
    QStringList errors;
};

class LoadAtStart : public testing::TestWithParam<LoadCase> {};

TEST_P(LoadAtStart, PutsTheCurrentListIntoTheSheet) {
    const LoadCase& c = GetParam();
    TestProgram sheet({.settings = twoLists(c.last, c.heights2)});
    EXPECT_EQ(sheet.heights(), c.heights);
    EXPECT_EQ(sheet.codes(), c.codes);
    EXPECT_EQ(sheet.dialogs->errors(), c.errors);
    // Never changed by a load; quotes in the file keep the blanks of a value.
    EXPECT_EQ(sheet.form->lists().current(), QString::fromLatin1(c.last).remove(QLatin1Char('"')));
}

const QStringList kEmpty(6, QString());
const QStringList kList1{"5253B", "107B", "", "", "", ""};
// The incomplete code and the gap in row 5 have to stay in place; later codes must not move up.
const QStringList kList2{"5253B", "5253C", "52", "5253B", "", "107B"};

// The current list is read as a number that may have leading zeros, a leading blank or a $ for
// hexadecimal, but no trailing blank. A 7 among the heights merely leaves its box without a
// choice. In shortHeights the fourth digit is empty and fails to convert: three heights are
// already set, and no code is loaded.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadAtStart,
    testing::Values(
        LoadCase{"none", "0", "000000", std::vector<int>(6, 0), kEmpty, {}},
        LoadCase{"springboard", "1", "000000", std::vector<int>(6, 3), kList1, {}},
        LoadCase{"leadingZeros", "002", "012340", {0, 1, 2, 3, 4, 0}, kList2, {}},
        LoadCase{"leadingBlank", "\" 2\"", "000000", std::vector<int>(6, 0), kList2, {}},
        LoadCase{"hex", "$2", "000000", std::vector<int>(6, 0), kList2, {}},
        LoadCase{"trailingBlank",
                 "\"2 \"",
                 "000000",
                 std::vector<int>(6, 0),
                 kEmpty,
                 {"'2 ' is not a valid integer value."}},
        LoadCase{
            "word", "two", "000000", std::vector<int>(6, 0), kEmpty, {"'two' is not a valid integer value."}},
        LoadCase{
            "negative", "-1", "000000", std::vector<int>(6, 0), kEmpty, {"List index out of bounds (-1)"}},
        LoadCase{"beyondTheLists",
                 "3",
                 "000000",
                 std::vector<int>(6, 0),
                 kEmpty,
                 {"'' is not a valid integer value."}},
        LoadCase{"heightOutOfRange", "2", "070000", {0, -1, 0, 0, 0, 0}, kList2, {}},
        LoadCase{
            "shortHeights", "2", "012", {0, 1, 2, 0, 0, 0}, kEmpty, {"'' is not a valid integer value."}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LoadCurrentList, RowsShowTheListsHeightsWithoutTheCoupling) {
    TestProgram sheet({.settings = twoLists("2", "012340")});
    MainForm& form = *sheet.form;
    // 5253B at 10m, 5253C at 7.5m, a short code at 5m, 5253B at 3m, nothing at 1m, 107B at 10m.
    EXPECT_EQ(form.diveGrid->cell(3, 1), "3.2");
    // Column 4 is award 2.0 and each further column adds 0.5, so column 20 is award 10: 3.2 x 10 x
    // 3 = 96.00. In row 6, 2.7 x 2 x 3 = 16.20.
    EXPECT_EQ(form.diveGrid->cell(20, 1), "96.00");
    EXPECT_EQ(form.diveGrid->cell(3, 2), "2.7");
    EXPECT_EQ(form.diveGrid->cell(4, 3), "");
    EXPECT_EQ(form.diveGrid->cell(3, 4), "2.6");
    EXPECT_EQ(form.diveGrid->cell(3, 6), "2.7");
    EXPECT_EQ(form.diveGrid->cell(4, 6), "16.20");
}

TEST(LoadCurrentList, KeepsPicksAndCountsThemAgain) {
    TestProgram sheet({.settings = twoLists("0")});
    MainForm& form = *sheet.form;
    bool accepted = true;
    // The sheet is still blank, so the pick has no points until a list brings a dive into row 2.
    form.pickAward(form.diveGrid, 5, 2, accepted);  // pick award 2.5 in row 2
    ASSERT_TRUE(form.sheet().isPicked(5, 2));
    form.lists().setCurrent("1");
    form.loadCurrentList();
    // Row 2 holds 107B at 3m: 3.1 x 2.5 x 3.
    EXPECT_EQ(form.diveGrid->cell(5, 2), "23.25");
    EXPECT_EQ(form.totPoints->caption(), "23.25");
    EXPECT_TRUE(form.sheet().isPicked(5, 2));

    form.lists().setCurrent("0");
    form.loadCurrentList();
    EXPECT_EQ(sheet.codes(), kEmpty);
    // Without a dive the cell and the total are empty again, but the pick itself stays for the
    // next list.
    EXPECT_EQ(form.diveGrid->cell(5, 2), "");
    EXPECT_EQ(form.totPoints->caption(), "0.00");
    EXPECT_TRUE(form.sheet().isPicked(5, 2));
}

TEST(LoadCurrentList, LoadingTheShownListAgainGivesTheSameSheet) {
    TestProgram sheet({.settings = twoLists("2")});
    MainForm& form = *sheet.form;
    const QStringList before = sheet.codes();
    const QString dd = form.diveGrid->cell(3, 4);
    form.loadCurrentList();
    EXPECT_EQ(sheet.codes(), before);
    EXPECT_EQ(form.diveGrid->cell(3, 4), dd);
    EXPECT_TRUE(sheet.dialogs->errors().isEmpty());
}

// A D.D. that does not convert fails in each row's change pass, which goes on to
// the next box, and again in the refresh of all rows, which ends the load there.
TEST(LoadCurrentList, UnconvertibleDDFailsTwiceOver) {
    // Adds a dive whose D.D. is not a number to the normal catalogue.
    const QByteArray catalogue = sharedCatalogue() + catalogueLine({"BAD1", "x.y"}) + "\r\n";
    const QByteArray settings =
        "[DiveLists]\r\nCount=1\r\nLast=1\r\nName1=Bad\r\nHeight1=000000\r\n"
        "Dive1-1=5253B\r\nDive1-2=BAD1\r\nDive1-3=107B\r\nDive1-4=BAD1\r\nDive1-5=\r\nDive1-6=\r\n";
    TestProgram sheet({.catalogue = catalogue, .settings = settings});
    MainForm& form = *sheet.form;
    const QString message = "'x.y' is not a valid floating point value.";
    // Rows 2 and 4 hold BAD1 and fail once each in their change passes. The refresh of all rows
    // then stops at row 2, which makes the third message; row 4 is not reached again.
    EXPECT_EQ(sheet.dialogs->errors(), (QStringList{message, message, message}));
    EXPECT_EQ(sheet.codes(), (QStringList{"5253B", "BAD1", "107B", "BAD1", "", ""}));
    EXPECT_EQ(form.diveGrid->cell(3, 2), "x.y");
    // Row 3 lies between the two failures and is still calculated: 107B at 10m, 2.7 x 2 x 3.
    EXPECT_EQ(form.diveGrid->cell(4, 3), "16.20");
}
