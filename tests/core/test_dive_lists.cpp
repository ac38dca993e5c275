// The table of remembered lists without a window: what a list keeps, list
// numbers outside the table, the current list, the merge after a broken start,
// and the lists' keys in the settings file.
#include <QFile>

#include "core/dive_lists.h"
#include "core/lists_file.h"
#include "core_support.h"
#include "platform/errors.h"
#include "platform/inifile.h"

namespace {

DiveLists::List makeList(const QString& name, const QString& digits,
                         std::initializer_list<const char*> codes = {}) {
    DiveLists::List list{name, digits, {}};
    int k = 0;
    for (const char* code : codes) list.codes[k++] = QString::fromLatin1(code);
    return list;
}

// The dive's height as loading gives it, or the message of its error.
QString heightOrError(const DiveLists& lists, int n, int dive) {
    try {
        return QString::number(lists.height(n, dive));
    } catch (const platform::Exception& e) {
        return e.message();
    }
}

QStringList heightsOrErrors(const DiveLists& lists, int n) {
    QStringList out;
    for (int k = 1; k <= DiveLists::kDives; ++k) out << heightOrError(lists, n, k);
    return out;
}

const QString kNoNumber = QStringLiteral("'' is not a valid integer value");

}  // namespace

TEST(DiveLists, HeightDigitsAsAFileCanHoldThem) {
    const struct {
        const char* name;
        QString stored;
        QString kept;
        QStringList heights;
    } cases[] = {
        {"six digits", "001122", "001122", {"0", "0", "1", "1", "2", "2"}},
        {"fewer than six", "0123", "0123", {"0", "1", "2", "3", kNoNumber, kNoNumber}},
        {"none", "", "", QStringList(6, kNoNumber)},
        {"more than six", "0000334", "000033", {"0", "0", "0", "0", "3", "3"}},
        {"a letter", "a00009", "a00009", {"'a' is not a valid integer value", "0", "0", "0", "0", "9"}},
        {"a blank", "0 0000", "0 0000", {"0", "' ' is not a valid integer value", "0", "0", "0", "0"}},
        {"beyond ASCII",
         QString::fromUtf8("\xc3\xa9"
                           "1"),
         QString::fromUtf8("\xc3\xa9"
                           "1"),
         {QString::fromUtf8("'\xc3\xa9' is not a valid integer value"), "1", kNoNumber, kNoNumber, kNoNumber,
          kNoNumber}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DiveLists lists;
        lists.append(makeList(QStringLiteral("x"), c.stored));
        EXPECT_EQ(lists.heightDigits(1), c.kept);
        EXPECT_EQ(heightsOrErrors(lists, 1), c.heights);
    }
}

TEST(DiveLists, TextsKeptWhole) {
    DiveLists lists;
    const QString name = QStringLiteral("  Final 10m \"x\" ") + QString(2030, QLatin1Char('n'));
    lists.append(makeList(name, QStringLiteral("012340"), {"5253C", "", "52", "5253CXY", " a ", "107B"}));
    lists.append(makeList(QString(), QStringLiteral("4")));
    ASSERT_EQ(lists.count(), 2);
    const DiveLists::List first = lists.list(1);
    EXPECT_EQ(first.name, name);
    EXPECT_EQ(first.heightDigits, "012340");
    EXPECT_EQ(first.codes, (std::array<QString, 6>{"5253C", "", "52", "5253CXY", " a ", "107B"}));
    EXPECT_EQ(lists.name(2), "");
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(lists.code(2, k), "") << k;
}

TEST(DiveLists, ListNumbersOutsideTheTable) {
    DiveLists lists;
    lists.append(makeList(QStringLiteral("One"), QStringLiteral("333333"), {"5253B"}));
    for (const int n : {0, 2, 100}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(lists.name(n), "");
        EXPECT_EQ(lists.heightDigits(n), "");
        EXPECT_EQ(lists.code(n, 1), "");
        EXPECT_EQ(heightOrError(lists, n, 1), kNoNumber);
    }
    for (const int n : {-1, -7}) {
        SCOPED_TRACE(n);
        const QString message = QStringLiteral("List index out of bounds (%1)").arg(n);
        EXPECT_EQ(heightOrError(lists, n, 1), message);
        try {
            lists.name(n);
            ADD_FAILURE() << "no error";
        } catch (const platform::EListError& e) {
            EXPECT_EQ(e.message(), message);
        }
        EXPECT_THROW(lists.code(n, 6), platform::EListError);
    }
}

TEST(DiveLists, CurrentListAsTextAndAsNumber) {
    const struct {
        const char* text;
        std::optional<int> number;  // nullopt: no whole number
    } cases[] = {{"0", 0},   {"2", 2},           {"007", 7},           {" 2", 2}, {"$2", 2}, {"-1", -1},
                 {"2 ", {}}, {"", std::nullopt}, {"two", std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        DiveLists lists;
        lists.setCurrent(QString::fromLatin1(c.text));
        EXPECT_EQ(lists.current(), QString::fromLatin1(c.text));
        if (c.number) {
            EXPECT_EQ(lists.currentNumber(), *c.number);
        } else {
            EXPECT_THROW(lists.currentNumber(), platform::EConvertError);
        }
    }
    DiveLists lists;
    EXPECT_EQ(lists.current(), "");
    lists.append(makeList(QStringLiteral("One"), QStringLiteral("0")));
    lists.setCurrent(QStringLiteral("1"));
    lists.clear();
    EXPECT_EQ(lists.count(), 0);
    EXPECT_EQ(lists.current(), "1");
}

TEST(DiveLists, DigitForAHeightIndex) {
    const std::pair<int, QChar> cases[] = {{0, u'0'}, {1, u'1'},  {2, u'2'}, {3, u'3'},
                                           {4, u'4'}, {-1, u'9'}, {5, u'9'}, {7, u'9'}};
    for (const auto& [index, digit] : cases) EXPECT_EQ(DiveLists::digitFor(index), digit) << index;
}

TEST(DiveLists, AfterBrokenStartTheStoredListsComeFirst) {
    const struct {
        const char* name;
        const char* currentThisRun;  // as this run left it
        const char* written;
    } cases[] = {
        {"none made current", "", "2"},
        {"the first of this run", "1", "3"},
        {"the second of this run", "2", "4"},
        {"none after the lists dialog", "0", "0"},
    };
    DiveLists stored;
    stored.append(makeList(QStringLiteral("Practice 10m"), QStringLiteral("000000")));
    stored.append(makeList(QStringLiteral("Platform final"), QStringLiteral("001122")));
    stored.setCurrent(QStringLiteral("2"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DiveLists thisRun;
        thisRun.append(makeList(QStringLiteral("Fresh"), QStringLiteral("999999"), {"5253C"}));
        thisRun.append(makeList(QStringLiteral("Later"), QStringLiteral("333333")));
        thisRun.setCurrent(QString::fromLatin1(c.currentThisRun));
        const DiveLists merged = DiveLists::afterBrokenStart(stored, thisRun);
        ASSERT_EQ(merged.count(), 4);
        EXPECT_EQ(merged.name(1), "Practice 10m");
        EXPECT_EQ(merged.name(2), "Platform final");
        EXPECT_EQ(merged.name(3), "Fresh");
        EXPECT_EQ(merged.heightDigits(3), "999999");
        EXPECT_EQ(merged.code(3, 1), "5253C");
        EXPECT_EQ(merged.name(4), "Later");
        EXPECT_EQ(merged.current(), QString::fromLatin1(c.written));
    }
}

class ListsFile : public ::testing::Test {
protected:
    void write(const QByteArray& bytes) {
        QFile f(dir.file(QStringLiteral("Tarnholt.Ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray read() const {
        QFile f(dir.file(QStringLiteral("Tarnholt.Ini")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString fileName() const { return dir.file(QStringLiteral("Tarnholt.Ini")); }

    ScopedStartDir dir;
};

TEST_F(ListsFile, MissingKeysReadAsTheirDefaults) {
    write("[DiveLists]\r\nCount=3\r\nName1=a\r\nHeight1=0123\r\nDive1-2=52\r\nName2=\r\n");
    platform::IniFile ini(fileName());
    const DiveLists lists = readDiveLists(ini);
    ASSERT_EQ(lists.count(), 3);
    EXPECT_EQ(lists.name(1), "a");
    EXPECT_EQ(lists.heightDigits(1), "0123");
    EXPECT_EQ(lists.code(1, 2), "52");
    EXPECT_EQ(lists.name(2), "");  // present and empty
    EXPECT_EQ(lists.heightDigits(2), "0");
    EXPECT_EQ(lists.name(3), "???");
    EXPECT_EQ(lists.current(), "0");
}

TEST_F(ListsFile, CountThatIsNoPositiveNumberReadsNoList) {
    for (const char* count : {"0", "-3", "two", ""}) {
        SCOPED_TRACE(count);
        write(QByteArray("[DiveLists]\r\nCount=") + count + "\r\nLast=x\r\nName1=a\r\n");
        platform::IniFile ini(fileName());
        const DiveLists lists = readDiveLists(ini);
        EXPECT_EQ(lists.count(), 0);
        EXPECT_EQ(lists.current(), "x");
    }
}

TEST_F(ListsFile, WritesCountLastAndEightKeysAList) {
    DiveLists lists;
    lists.append(makeList(QStringLiteral("Platform final"), QStringLiteral("001122"), {"5253C", "5253B"}));
    lists.append(makeList(QStringLiteral("Short"), QStringLiteral("01")));
    lists.setCurrent(QStringLiteral("007"));
    platform::IniFile ini(fileName());
    writeDiveLists(ini, lists);
    ini.updateFile();
    EXPECT_EQ(read(),
              "[DiveLists]\r\nCount=2\r\nLast=007\r\n"
              "Name1=Platform final\r\nHeight1=001122\r\nDive1-1=5253C\r\nDive1-2=5253B\r\nDive1-3=\r\n"
              "Dive1-4=\r\nDive1-5=\r\nDive1-6=\r\n"
              "Name2=Short\r\nHeight2=01\r\nDive2-1=\r\nDive2-2=\r\nDive2-3=\r\nDive2-4=\r\nDive2-5=\r\n"
              "Dive2-6=\r\n");
}
