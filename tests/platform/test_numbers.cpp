/*
 * Checks how text becomes numbers, how numbers become text, and which decimal separator both use.
 * Tables of inputs and results drive the float reader, the formatter and the integer reader; the
 * float tables run once with a point and once with a comma. The separator is shared state, so a
 * ScopedSeparator sets it for one test, while the two locale tests clear that override, change
 * LC_ALL and put the variable back. One test computes its expectations with integers, so that no
 * rounding in the check can hide one in the code.
 */
#include <cmath>
#include <limits>
#include <optional>

#include "platform/errors.h"
#include "platform/numbers.h"
#include "test_support.h"

using namespace platform;
using namespace platform::numbers;

namespace {

// Texts in the tables below write the decimal separator as "."; each run puts in its own.
QString withSeparator(const char* text, QChar separator) {
    // fromLatin1 turns each byte into the character of the same number, so the byte \xA0 in the
    // float table arrives as one no-break space.
    QString s = QString::fromLatin1(text);
    s.replace(QLatin1Char('.'), separator);
    return s;
}

struct FloatCase {
    const char* name;
    const char* text;
    std::optional<long double> value;  // nullopt: not a number
};

// Blanks may stand at both ends but not inside, tabs and no-break spaces nowhere; an exponent
// needs a digit before it and one after it. Too small a value reads as zero, too large a one is
// refused. The no-break space is split from "2.0" because a hex escape takes every hex digit that
// follows, so the 2 would become part of it.
const FloatCase kFloatCases[] = {
    {"whole number", "2", 2.0L},
    {"one decimal", "2.5", 2.5L},
    {"separator first", ".35", 0.35L},
    {"separator last reads the whole number", "5.", 5.0L},
    {"separator last then exponent", "5.e3", 5000.0L},
    {"leading zeros", "007.50", 7.5L},
    {"plus sign", "+1.5", 1.5L},
    {"minus sign", "-1.5", -1.5L},
    {"sign before separator", "-.5", -0.5L},
    {"blanks at both ends", "  2.0  ", 2.0L},
    {"exponent", "1.5E2", 150.0L},
    {"small exponent letter with sign", "1e-2", 0.01L},
    {"exponent plus sign", "2E+1", 20.0L},
    {"underflow reads as zero", "1e-5000", 0.0L},
    {"extended precision", "0.1", 0.1L},
    {"empty", "", std::nullopt},
    {"blanks only", "   ", std::nullopt},
    {"separator alone", ".", std::nullopt},
    {"sign alone", "-", std::nullopt},
    {"sign and separator", "+.", std::nullopt},
    {"exponent alone", "e3", std::nullopt},
    {"separator and exponent", ".e3", std::nullopt},
    {"exponent without digits", "5e", std::nullopt},
    {"exponent sign without digits", "5e+", std::nullopt},
    {"tab before", "\t2.0", std::nullopt},
    {"tab after", "2.0\t", std::nullopt},
    {"no-break space before",
     "\xA0"
     "2.0",
     std::nullopt},
    {"three letters", "abc", std::nullopt},
    {"two separators", "1.2.3", std::nullopt},
    {"two signs", "+-1", std::nullopt},
    {"blank after sign", "- 1", std::nullopt},
    {"blank inside", "1 2", std::nullopt},
    {"hexadecimal", "$1", std::nullopt},
    {"overflow", "1e5000", std::nullopt},
};

class FloatTable : public ::testing::TestWithParam<QChar> {};

}  // namespace

TEST_P(FloatTable, ReadsByTheRules) {
    ScopedSeparator separator(GetParam());
    for (const auto& c : kFloatCases) {
        const QString text = withSeparator(c.text, GetParam());
        const auto got = tryStrToFloat(text);
        // A mismatch ends the test here, so *got below is read only when both sides hold a value.
        ASSERT_EQ(got.has_value(), c.value.has_value()) << c.name << ": " << text.toStdString();
        if (c.value) {
            EXPECT_EQ(*got, *c.value) << c.name;
        }
    }
}

TEST_P(FloatTable, OtherSeparatorIsRefused) {
    ScopedSeparator separator(GetParam());
    const QChar other = GetParam() == u'.' ? QLatin1Char(',') : QLatin1Char('.');
    for (const char* text : {"2.0", ".5", "1.000.5"}) {
        const QString s = QString::fromLatin1(text).replace(QLatin1Char('.'), other);
        EXPECT_FALSE(tryStrToFloat(s)) << s.toStdString();
    }
}

TEST_P(FloatTable, MinusZeroKeepsItsSign) {
    ScopedSeparator separator(GetParam());
    const long double v = strToFloat(QStringLiteral("-0"));
    EXPECT_EQ(v, 0.0L);
    // 0.0L equals -0.0L, so the comparison above passes for either sign and only signbit tells
    // them apart.
    EXPECT_TRUE(std::signbit(v));
}

// The lambda supplies words because a test name may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Separators, FloatTable, ::testing::Values(QChar(u'.'), QChar(u',')),
                         [](const auto& info) { return info.param == u'.' ? "Point" : "Comma"; });

TEST(Numbers, FailedFloatNamesTheTextAsGiven) {
    ScopedSeparator separator(QLatin1Char(','));
    try {
        strToFloat(QStringLiteral(" 2.0"));
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.message(), "' 2.0' is not a valid floating point value");
    }
}

// Every D.D. text of up to three characters, at every award, shows the exact
// product rounded half away from zero, computed here with integers.
TEST(Numbers, EveryShortDDTimesEveryAwardIsExact) {
    for (const QChar sep : {QChar(u'.'), QChar(u',')}) {
        ScopedSeparator separator(sep);
        const QString alphabet = QStringLiteral("0123456789") + sep;
        int checked = 0;
        for (int length = 1; length <= 3; ++length) {
            int combinations = 1;
            for (int i = 0; i < length; ++i) combinations *= static_cast<int>(alphabet.size());
            for (int k = 0; k < combinations; ++k) {
                QString text;
                // Reads k as a number in base 11 whose digits pick the characters, lowest first.
                // For length 2, k = 43 gives 43 % 11 = 10, the separator, then 43 / 11 = 3, so the
                // text is the separator followed by 3.
                for (int i = 0, rest = k; i < length; ++i, rest /= static_cast<int>(alphabet.size()))
                    text += alphabet[rest % alphabet.size()];
                if (text.count(sep) > 1 || text == sep) continue;

                const qsizetype at = text.indexOf(sep);
                const int decimals = at < 0 ? 0 : static_cast<int>(text.size() - at - 1);
                // remove changes the string it is called on, hence the copy. "1.5" gives decimals
                // 1, numerator 15 and, below, scale 10.
                const qint64 numerator = QString(text).remove(sep).toLongLong();
                qint64 scale = 1;
                for (int i = 0; i < decimals; ++i) scale *= 10;

                const long double v = strToFloat(text);
                ASSERT_EQ(v, static_cast<long double>(numerator) / scale) << text.toStdString();
                for (int c = 4; c <= 20; ++c) {
                    // Hundredths of numerator / scale * c / 2 * 3, half away from zero.
                    const qint64 twice = numerator * c * 150 * 2;
                    // Doubling lets the half be added as a whole number, and truncation is enough
                    // because nothing here is negative. For ".35" at c = 5, twice is 35 * 5 * 150
                    // * 2 = 52500 and (52500 + 100) / 200 = 263, so the exact 2.625 is expected as
                    // "2.63".
                    const qint64 hundredths = (twice + scale) / (2 * scale);
                    const QString expected =
                        QString::number(hundredths / 100) + sep +
                        QStringLiteral("%1").arg(hundredths % 100, 2, 10, QLatin1Char('0'));
                    // v, and the product made from it, may lie a little beside the exact value, so
                    // the formatter has to recover a half such as 2.625 from a number just under
                    // it.
                    ASSERT_EQ(formatFloat("0.00", v * (c * 0.5L) * 3.0L), expected)
                        << text.toStdString() << " at column " << c;
                    ++checked;
                }
            }
        }
        // Texts per length: 11 - 1 = 10 without the lone separator, 121 - 1 = 120 without the
        // pair, 1331 - 31 = 1300 without those holding two or three; 17 awards each, for c from 4
        // to 20. The count shows that the loops skipped nothing else.
        EXPECT_EQ(checked, (10 + 120 + 1300) * 17);
    }
}

namespace {

struct FormatCase {
    const char* name;
    const char* pattern;
    long double value;
    const char* expected;  // with "." as separator
};

// The expected texts fit two roundings: first to 18 significant digits, ties to even, then to the
// pattern's places, halves away from zero. The long double just below 2.625 becomes
// 2.62500000000000000 in the first step and "2.63" in the second. 1000000000000000.125 has 19
// digits, so the first step already gives .12, while .375 gives .38. The rows with 18 whole digits
// and a half need 58 bits, more than a double holds.
const FormatCase kFormatCases[] = {
    {"half rounds up", "0.00", 0.35L * 2.5L * 3.0L, "2.63"},
    {"half rounds away from zero below zero", "0.00", -(0.35L * 2.5L * 3.0L), "-2.63"},
    {"just below half after 18 digits rounds up", "0.00", std::nextafter(2.625L, 0.0L), "2.63"},
    {"below half", "0.00", 2.624L, "2.62"},
    {"double nearest 1.005 lies below half", "0.00", static_cast<long double>(1.005), "1.00"},
    {"carry into the whole part", "0.00", 9.995L, "10.00"},
    {"whole number", "0.00", 12.0L, "12.00"},
    {"zero", "0.00", 0.0L, "0.00"},
    {"minus zero", "0.00", -0.0L, "0.00"},
    {"tiny negative shows no sign", "0.00", -0.001L, "0.00"},
    {"negative half", "0.00", -0.005L, "-0.01"},
    {"below the last place", "0.00", 0.004L, "0.00"},
    {"half of the last place", "0.00", 0.005L, "0.01"},
    {"far below the last place", "0.00", 1e-30L, "0.00"},
    {"no thousands separator", "0.00", 123456789.125L, "123456789.13"},
    {"beyond 18 digits", "0.00", 1e20L, "100000000000000000000.00"},
    {"one decimal", "0.0", 2.0L, "2.0"},
    {"one decimal half", "0.0", 0.25L, "0.3"},
    {"one decimal half of a tenth", "0.0", 0.05L, "0.1"},
    {"one decimal award", "0.0", 9.5L, "9.5"},
    {"one decimal ten", "0.0", 10.0L, "10.0"},
    {"infinity", "0.00", std::numeric_limits<long double>::infinity(), "INF"},
    {"exact binary half", "0.00", 1.125L, "1.13"},
    {"exact binary half below zero", "0.00", -1.125L, "-1.13"},
    {"just above half", "0.00", std::nextafter(2.625L, 3.0L), "2.63"},
    {"below half at the eighteenth digit", "0.00", 2.62499999999999999L, "2.62"},
    {"double nearest 2.675 lies below half", "0.00", static_cast<long double>(2.675), "2.67"},
    {"carry through the nines", "0.00", 99.995L, "100.00"},
    {"half at the nineteenth digit goes to the even digit first", "0.00", 1e15L + 0.125L,
     "1000000000000000.12"},
    {"half at the nineteenth digit goes up to the even digit", "0.00", 1e15L + 0.375L, "1000000000000000.38"},
    {"large value below zero", "0.00", -(1e15L + 0.375L), "-1000000000000000.38"},
    {"eighteen whole digits", "0.00", 123456789012345678.5L, "123456789012345678.00"},
    {"eighteen whole digits, odd before the half", "0.00", 123456789012345677.5L, "123456789012345678.00"},
    {"nineteen whole digits", "0.00", 1234567890123456789.0L, "1234567890123456790.00"},
    {"a hundredth", "0.00", 0.01L, "0.01"},
    {"half of a hundredth after 18 digits", "0.00", 0.0049999999999999999999L, "0.01"},
    {"below half of a hundredth", "0.00", 0.00499999999999999L, "0.00"},
    {"one decimal half below zero", "0.0", -0.25L, "-0.3"},
    {"one decimal long double nearest 0.15", "0.0", 0.15L, "0.2"},
    {"one decimal half at the nineteenth digit goes to the even digit", "0.0", 1e16L + 0.25L,
     "10000000000000000.2"},
};

class FormatTable : public ::testing::TestWithParam<QChar> {};

}  // namespace

TEST_P(FormatTable, RoundsHalfAwayFromZero) {
    ScopedSeparator separator(GetParam());
    for (const auto& c : kFormatCases)
        EXPECT_EQ(formatFloat(c.pattern, c.value), withSeparator(c.expected, GetParam())) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Separators, FormatTable, ::testing::Values(QChar(u'.'), QChar(u',')),
                         [](const auto& info) { return info.param == u'.' ? "Point" : "Comma"; });

TEST(Numbers, SeparatorFollowsTheNumericLocale) {
    const QByteArray saved = qgetenv("LC_ALL");
    // qgetenv gives an empty array for an unset variable and for an empty one, so presence is
    // asked for separately.
    const bool had = qEnvironmentVariableIsSet("LC_ALL");
    overrideDecimalSeparator(std::nullopt);

    qputenv("LC_ALL", "de_DE.UTF-8");
    // The separator is kept once read, so the changed LC_ALL takes effect only through this call.
    readDecimalSeparatorFromLocale();
    EXPECT_EQ(decimalSeparator(), QLatin1Char(','));
    EXPECT_EQ(formatFloat("0.0", 2.5L), "2,5");
    EXPECT_FALSE(tryStrToFloat(QStringLiteral("2.5")));
    qputenv("LC_ALL", "C");
    readDecimalSeparatorFromLocale();
    EXPECT_EQ(decimalSeparator(), QLatin1Char('.'));
    {
        ScopedSeparator test(QLatin1Char(','));
        EXPECT_EQ(decimalSeparator(), QLatin1Char(','));
    }

    // The checks above are EXPECTs, which do not leave the test, so the variable is restored even
    // after one has failed.
    if (had)
        qputenv("LC_ALL", saved);
    else
        qunsetenv("LC_ALL");
}

// A running process is told nothing when the user changes the setting: the
// separator is the one the locale gave when it was first read.
TEST(Numbers, SeparatorIsReadOnceAndKeptWhileTheProgramRuns) {
    const QByteArray saved = qgetenv("LC_ALL");
    const bool had = qEnvironmentVariableIsSet("LC_ALL");
    // Clearing the override must also drop a separator read earlier: no explicit reading follows,
    // yet the next decimalSeparator() has to see de_DE.
    overrideDecimalSeparator(std::nullopt);

    qputenv("LC_ALL", "de_DE.UTF-8");
    EXPECT_EQ(decimalSeparator(), QLatin1Char(','));
    qputenv("LC_ALL", "C");
    EXPECT_EQ(decimalSeparator(), QLatin1Char(','));
    EXPECT_EQ(formatFloat("0.0", 2.5L), "2,5");

    if (had)
        qputenv("LC_ALL", saved);
    else
        qunsetenv("LC_ALL");
}

namespace {

struct IntCase {
    const char* name;
    const char* text;
    std::optional<qint32> value;
};

// Decimal text must fit a qint32, but hexadecimal text fills the 32 bits as a pattern, so
// $FFFFFFFF reads as -1 and $80000000 as the smallest value. Blanks may lead but not trail, unlike
// in the float table, and a sign before a hex prefix is refused.
const IntCase kIntCases[] = {
    {"plain", "7", 7},
    {"leading zeros", "007", 7},
    {"leading blank", " 2", 2},
    {"dollar", "$2", 2},
    {"zero", "0", 0},
    {"minus zero", "-0", 0},
    {"plus", "+5", 5},
    {"minus", "-5", -5},
    {"largest", "2147483647", 2147483647},
    {"smallest", "-2147483648", std::numeric_limits<qint32>::min()},
    {"eight hex F are minus one", "$FFFFFFFF", -1},
    {"hex lower case", "$ff", 255},
    {"x prefix", "x1A", 26},
    {"X prefix", "X1a", 26},
    {"0x prefix", "0x10", 16},
    {"0X prefix", "0X10", 16},
    {"blank then hex", "  $10", 16},
    {"hex leading zeros are not significant", "$000000001", 1},
    {"top bit", "$80000000", std::numeric_limits<qint32>::min()},
    {"trailing blank", "2 ", std::nullopt},
    {"above the range", "2147483648", std::nullopt},
    {"below the range", "-2147483649", std::nullopt},
    {"far above the range", "99999999999999999999", std::nullopt},
    {"hex wider than 32 bits", "$100000000", std::nullopt},
    {"dollar alone", "$", std::nullopt},
    {"0x alone", "0x", std::nullopt},
    {"signed hex", "-$1", std::nullopt},
    {"plus hex", "+$1", std::nullopt},
    {"empty", "", std::nullopt},
    {"blank only", " ", std::nullopt},
    {"sign alone", "-", std::nullopt},
    {"tab before", "\t2", std::nullopt},
    {"decimal point", "2.0", std::nullopt},
    {"bad hex digit", "$G", std::nullopt},
    {"x after zeros", "00x1", std::nullopt},
    {"word", "seven", std::nullopt},
};

}  // namespace

TEST(Numbers, StrToIntTable) {
    for (const auto& c : kIntCases) {
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(tryStrToInt(text), c.value) << c.name;
        if (c.value) {
            EXPECT_EQ(strToInt(text), *c.value) << c.name;
        }
    }
}

TEST(Numbers, FailedIntegerNamesTheText) {
    for (const char* text : {"", "2 "}) {
        try {
            strToInt(QString::fromLatin1(text));
            FAIL() << "no error for '" << text << "'";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("'%1' is not a valid integer value").arg(text));
        }
    }
}
