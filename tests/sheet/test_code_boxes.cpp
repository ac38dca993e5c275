/*
 * Types into the sheet's code boxes or sets their text, then checks the text, caret, D.D. and
 * awards that result. A change of text runs a pass over the box; when that pass rewrites the text,
 * this is a change too and a nested pass runs, so the count is one plus the number of rewrites.
 * PassCounter counts by wrapping the box's handler, and is attached after the starting text is in
 * place so that earlier passes stay out of the count.
 */
#include "test_program.h"

namespace {

// Counts the change passes of a box from now on (nested ones included).
struct PassCounter {
    explicit PassCounter(platform::EditBox* box) {
        // The handler found here is copied and still runs inside the new one, so the sheet reacts
        // as before. The new one holds this, so the counter must stay at its address and live as
        // long as the box can change.
        platform::NotifyEvent handler = box->onChange;
        box->onChange = [this, handler](QObject* sender) {
            // Counted before the call, so a pass that ends in an error counts too.
            ++passes;
            handler(sender);
        };
    }
    int passes = 0;
};

// The box holds text with the caret at caret and the focus, as the user left it.
void prepare(TestProgram& sheet, int row, const char* text, int caret) {
    platform::EditBox* box = sheet.codeBox(row);
    box->setText(QString::fromLatin1(text));
    box->setFocus(Qt::MouseFocusReason);
    // Last, because a new text or the focus may move the caret.
    box->setCursorPosition(caret);
}

}  // namespace

struct TypingCase {
    const char* name;
    const char* before;
    int caretBefore;
    char key;  // '\b': Backspace
    const char* after;
    int caretAfter;
    int passes;
    const char* dd;
};
// GoogleTest finds this by argument type and prints the case name instead of the raw bytes of the
// struct.
void PrintTo(const TypingCase& c, std::ostream* os) { *os << c.name; }

class CodeTyping : public ::testing::TestWithParam<TypingCase> {};

TEST_P(CodeTyping, BoxAfterThePasses) {
    const TypingCase& c = GetParam();
    TestProgram sheet;
    prepare(sheet, 2, c.before, c.caretBefore);
    platform::EditBox* box = sheet.codeBox(2);
    // The passes on the starting text must have left it alone, or the key would meet another text.
    ASSERT_EQ(box->text(), QString::fromLatin1(c.before));
    PassCounter counter(box);

    if (c.key == '\b')
        QTest::keyClick(box, Qt::Key_Backspace);
    else
        QTest::keyClick(box, c.key);

    EXPECT_EQ(box->text(), QString::fromLatin1(c.after));
    EXPECT_EQ(box->cursorPosition(), c.caretAfter);
    EXPECT_FALSE(box->hasSelectedText());
    EXPECT_EQ(counter.passes, c.passes);
    EXPECT_EQ(sheet.dd(2), QString::fromLatin1(c.dd));
    EXPECT_TRUE(sheet.dialogs->shown.empty());
}

// In SecondSlashTwoRewrites the key gives 5/3/, the first pass makes it 5A3/, the nested one 5A3A,
// and the third finds nothing to change. The caret stays where the key left it, limited to the new
// length: a blank typed after 5253 puts it at 5, and the trimmed text brings it back to 4. The
// case names become test names, so they must be unique and hold just letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Examples, CodeTyping,
    ::testing::Values(TypingCase{"SlashAfterThree", "525", 3, '/', "525A", 4, 2, "1.6"},
                      TypingCase{"SlashAfterFour", "5253", 4, '/', "5253A", 5, 2, "1.7"},
                      TypingCase{"SecondSlashTwoRewrites", "5/3", 3, '/', "5A3A", 4, 3, "1.4"},
                      TypingCase{"MinusInside", "5253", 1, '-', "5C253", 2, 2, "1.8"},
                      TypingCase{"LeadingBlankDropped", " 525", 4, '3', "5253", 4, 2, "2.8"},
                      TypingCase{"BlankTypedBefore", "5253", 0, ' ', "5253", 1, 2, "2.8"},
                      TypingCase{"TrailingBlankDropped", "5253", 4, ' ', "5253", 4, 2, "2.8"},
                      TypingCase{"UnderFourNoRewrite", "52", 2, '/', "52/", 3, 1, ""},
                      TypingCase{"DeleteLastEqualText", "5253C", 5, '\b', "5253", 4, 1, "2.8"},
                      TypingCase{"InnerBlankStays", "52 5", 4, '3', "52 53", 5, 1, ""},
                      TypingCase{"LowerCaseTypedAsCapital", "5253", 4, 'c', "5253C", 5, 1, "3.0"}),
    [](const auto& info) { return std::string(info.param.name); });

struct ProgramSetCase {
    const char* name;
    const char* before;
    const char* set;
    int passes;
    const char* after;
};
void PrintTo(const ProgramSetCase& c, std::ostream* os) { *os << c.name; }

class CodeSetByProgram : public ::testing::TestWithParam<ProgramSetCase> {};

TEST_P(CodeSetByProgram, Passes) {
    const ProgramSetCase& c = GetParam();
    TestProgram sheet;
    sheet.codeBox(3)->setText(QString::fromLatin1(c.before));
    PassCounter counter(sheet.codeBox(3));
    // Setting the text that is already there is no change and runs no pass. Text set this way may
    // be longer than the five characters typing allows: 5253-XY becomes 5253CXY, uncut.
    sheet.codeBox(3)->setText(QString::fromLatin1(c.set));
    EXPECT_EQ(counter.passes, c.passes);
    EXPECT_EQ(sheet.codeBox(3)->text(), QString::fromLatin1(c.after));
}

INSTANTIATE_TEST_SUITE_P(Set, CodeSetByProgram,
                         ::testing::Values(ProgramSetCase{"SameTextNoPass", "5253C", "5253C", 0, "5253C"},
                                           ProgramSetCase{"TwoSlashesThreePasses", "", "5/3/", 3, "5A3A"},
                                           ProgramSetCase{"BlanksTrimmed", "", " 5253 ", 2, "5253"},
                                           ProgramSetCase{"UnderFourUntouched", "", "5/3", 1, "5/3"},
                                           ProgramSetCase{"LongCodeStaysWhole", "", "5253CXY", 1, "5253CXY"},
                                           ProgramSetCase{"LongCodeWithSign", "", "5253-XY", 2, "5253CXY"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CodeBoxes, RowScoredFromTheFourthCharacterOn) {
    struct Step {
        char key;
        const char* text;
        const char* dd;
        const char* award4;
    };
    // Column 4 is the award 2.0, and a score is award × D.D. × 3: 2.0 × 2.8 × 3 = 16.80, then with
    // the C added 2.0 × 3.0 × 3 = 18.00.
    const Step steps[] = {
        {'5', "5", "", ""},
        {'2', "52", "", ""},
        {'5', "525", "", ""},
        {'3', "5253", "2.8", "16.80"},
        {'c', "5253C", "3.0", "18.00"},
    };
    TestProgram sheet;
    platform::EditBox* box = sheet.codeBox(1);
    box->setFocus(Qt::MouseFocusReason);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.text);
        QTest::keyClick(box, s.key);
        EXPECT_EQ(box->text(), s.text);
        EXPECT_EQ(sheet.dd(1), s.dd);
        EXPECT_EQ(sheet.cell(4, 1), s.award4);
    }
}

TEST(CodeBoxes, SixthCharacterRefused) {
    TestProgram sheet;
    prepare(sheet, 1, "5253C", 5);
    sheet.click(6, 1);
    const QString total = sheet.total();
    // Column 6 is the award 3.0, so 3.0 × 3.0 × 3 = 27.00.
    ASSERT_EQ(total, "27.00");
    platform::EditBox* box = sheet.codeBox(1);
    box->setFocus(Qt::MouseFocusReason);
    box->setCursorPosition(5);
    const QString awards = sheet.awards(1);
    PassCounter counter(box);

    QTest::keyClick(box, 'X');

    EXPECT_EQ(box->text(), "5253C");
    EXPECT_EQ(counter.passes, 0);
    EXPECT_EQ(sheet.awards(1), awards);
    EXPECT_EQ(sheet.total(), total);
}

TEST(CodeBoxes, ClickSelectsAllAndTypingReplaces) {
    TestProgram sheet;
    sheet.codeBox(4)->setText(QStringLiteral("5253C"));
    platform::EditBox* box = sheet.codeBox(4);
    ASSERT_EQ(sheet.dd(4), "3.0");

    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_EQ(QApplication::focusWidget(), box);
    EXPECT_EQ(box->selectedText(), "5253C");
    EXPECT_EQ(box->selectionStart(), 0);

    QTest::keyClick(box, '1');
    EXPECT_EQ(box->text(), "1");
    EXPECT_EQ(sheet.awards(4), TestProgram::noAwards());
    // The short code blanks the awards but leaves the D.D. of the code before it.
    EXPECT_EQ(sheet.dd(4), "3.0");
}

TEST(CodeBoxes, ConversionErrorLeavesTypedTextUnnormalised) {
    TestProgram sheet;
    prepare(sheet, 5, "DDA", 3);
    platform::EditBox* box = sheet.codeBox(5);
    PassCounter counter(box);

    QTest::keyClick(box, '*');

    EXPECT_EQ(box->text(), "DDA*");
    EXPECT_EQ(box->cursorPosition(), 4);
    // The pass breaks off before it would rewrite the sign, so no nested pass follows.
    EXPECT_EQ(counter.passes, 1);
    EXPECT_EQ(sheet.dialogs->errors(), QStringList{"'ABC' is not a valid floating point value."});
    EXPECT_EQ(sheet.dialogs->shown.size(), 1u);
    // The D.D. cell is written before its text is converted, so it shows ABC although the pass
    // failed.
    EXPECT_EQ(sheet.dd(5), "ABC");
    EXPECT_EQ(sheet.awards(5), TestProgram::noAwards());
}

// DD** becomes DDB*, which is not in the catalogue; the nested pass on DDB*
// finds DDBB, whose D.D. does not convert: only that pass ends.
TEST(CodeBoxes, ErrorInANestedPassEndsOnlyThatPass) {
    TestProgram sheet;
    prepare(sheet, 6, "DD*", 3);
    platform::EditBox* box = sheet.codeBox(6);
    PassCounter counter(box);

    QTest::keyClick(box, '*');

    EXPECT_EQ(box->text(), "DDB*");
    EXPECT_EQ(box->cursorPosition(), 4);
    // One pass on DD** and the nested one on DDB*.
    EXPECT_EQ(counter.passes, 2);
    EXPECT_EQ(sheet.dialogs->errors(), QStringList{"'ABC' is not a valid floating point value."});
    EXPECT_EQ(sheet.dd(6), "ABC");
}
