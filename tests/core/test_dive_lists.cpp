// The table of remembered lists without a window: what a list keeps, list
// numbers outside the table, the current list, the merge after a broken start,
// and the lists' keys in the settings file.
#include <QFile>
#include <random>

#include "core/dive_lists.h"
#include "core/lists_file.h"
#include "core_support.h"
#include "lists_key_by_key.h"
#include "platform/errors.h"
#include "platform/inifile.h"

namespace {

// At most six codes may be given, since they are stored by index into an array of six. Those left
// out stay empty.
DiveLists::List makeList(const QString& name, const QString& digits,
                         std::initializer_list<const char*> codes = {}) {
    DiveLists::List list{name, digits, {}};
    int k = 0;
    for (const char* code : codes) list.codes[k++] = QString::fromLatin1(code);
    return list;
}

// The dive's height as loading gives it, or the message of its error.
QString heightOrError(const DiveLists& lists, int n, int dive) {
    // The base class is caught, so a digit that does not convert and a list number that is out of
    // bounds both come back as their message.
    try {
        return QString::number(lists.height(n, dive));
    } catch (const platform::Exception& e) {
        return e.message();
    }
}

// One text for each dive from 1 to kDives, so a single comparison shows which dives load and which
// fail.
QStringList heightsOrErrors(const DiveLists& lists, int n) {
    QStringList out;
    for (int k = 1; k <= DiveLists::kDives; ++k) out << heightOrError(lists, n, k);
    return out;
}

// The message for a dive without a stored digit: the empty text is what gets converted, hence
// nothing between the quotes.
const QString kNoNumber = QStringLiteral("'' is not a valid integer value");

}  // namespace

// Only the first six characters are kept, so "0000334" becomes "000033" and dives 5 and 6 get
// height 3. What they are is not checked on storing: each is converted by itself when its height
// is asked for, so a letter or a blank spoils its own dive and no other. A 9 converts like any
// digit, though it is no height index.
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

// Unlike the height digits, names and codes are neither cut nor trimmed: the blanks around " a "
// and the seven characters of "5253CXY" come back, and so does a name of 2046 characters.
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
    // The second list was given no codes, and must not show those of the first.
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(lists.code(2, k), "") << k;
}

// Texts are kept compactly, one byte a character where they can be: every
// character comes back, whatever its code and however long the text.
TEST(DiveLists, TextsOfAnyCharactersKeptWhole) {
    // Surrogates are here because a QString may hold half of a pair, which a conversion to UTF-8
    // and back would lose.
    const struct {
        const char* name;
        QString text;
    } cases[] = {
        {"empty", QString()},
        {"Latin-1", QStringLiteral("Caf\u00e9 \u00ff")},
        {"beyond Latin-1", QStringLiteral("\u03a9 10m \u20ac")},
        {"a pair of surrogates", QStringLiteral("\U0001F600")},
        {"a lone surrogate", QString(QChar(0xDC00)) + QStringLiteral("x")},
        {"a control character", QStringLiteral("a\tb")},
        {"long", QString(70000, u'n')},
        {"long beyond Latin-1", QString(300, QChar(0x4e2d))},
    };
    DiveLists lists;
    // Each case makes two lists: an odd-numbered one with the text as its name and its first six
    // characters as height digits, then an even-numbered one with the text as all six codes. Case
    // i thus owns lists 2i + 1 and 2i + 2.
    for (const auto& c : cases) {
        lists.append(makeList(c.text, c.text.left(6), {}));
        DiveLists::List list = makeList(QStringLiteral("codes"), QStringLiteral("0"));
        for (auto& code : list.codes) code = c.text;
        lists.append(list);
    }
    // Merging the table with itself puts a second copy of the lists after the first, so copied
    // texts are checked as well as appended ones.
    const DiveLists merged = DiveLists::afterBrokenStart(lists, lists);
    const DiveLists& first = lists;
    for (const DiveLists* table : {&first, &merged}) {
        for (int i = 0; i < int(std::size(cases)); ++i) {
            SCOPED_TRACE(cases[i].name);
            // In the merged table the same case is met twice, for example the first one at 1 and,
            // after the sixteen lists, at 17. In the plain table nothing is added and both numbers
            // are the same.
            for (const int n : {2 * i + 1, 2 * i + 1 + (table == &merged ? lists.count() : 0)}) {
                EXPECT_EQ(table->name(n), cases[i].text);
                EXPECT_EQ(table->heightDigits(n), cases[i].text.left(6));
                QString buffer;
                DiveLists::Texts texts;
                table->texts(n, texts, buffer);
                // The order in Texts is the name, the height digits, then the six codes, so dive k
                // stands at index 1 + k.
                EXPECT_EQ(texts[0], cases[i].text);
                EXPECT_EQ(texts[1], cases[i].text.left(6));
                QString codesBuffer;
                DiveLists::Texts codes;
                table->texts(n + 1, codes, codesBuffer);
                for (int k = 1; k <= DiveLists::kDives; ++k) {
                    EXPECT_EQ(table->code(n + 1, k), cases[i].text);
                    EXPECT_EQ(codes[size_t(1 + k)], cases[i].text);
                }
            }
        }
    }
}

// Zero and numbers past the end read as an empty list, so asking for a height there fails only in
// the conversion of the empty text. A negative number raises EListError, even for a name.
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

// The current list is kept as the text it was given and converted only when its number is asked
// for. So "007" stays "007" while its number is 7, and "two" can be stored but raises an error on
// conversion. A leading blank, a minus sign and $ for hexadecimal are accepted, a trailing blank
// is not.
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
    // Clearing drops the lists but leaves the current text, so it may then name a list that is no
    // longer there.
    lists.clear();
    EXPECT_EQ(lists.count(), 0);
    EXPECT_EQ(lists.current(), "1");
}

// A height index outside 0 to 4 is stored as 9, which keeps one character for each dive. Without
// that, -1 would take two and shift the digits after it.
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
    // Two lists are stored and the second is current, so a number of this run moves up by two in
    // the merged table: "1" becomes "3" and "2" becomes "4". An empty text means this run chose
    // none and leaves the stored "2"; "0" is a choice of no list and stays "0".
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

// GoogleTest builds a new fixture for each test, so each starts in its own folder without a
// settings file.
class ListsFile : public ::testing::Test {
protected:
    // QFile empties an existing file when it opens it for writing only, so a test may call this
    // again to start over. The file is closed on return, before an IniFile opens it.
    void write(const QByteArray& bytes) {
        QFile f(dir.file(QStringLiteral("Tarnholt.Ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A file that cannot be opened reads as empty.
    QByteArray read() const {
        QFile f(dir.file(QStringLiteral("Tarnholt.Ini")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString fileName() const { return dir.file(QStringLiteral("Tarnholt.Ini")); }
    // The file's lists read in one pass and key by key, then written back both
    // ways, as read and changed, with other keys written before or after them.
    void expectOnePassAsKeyByKey(const QByteArray& file);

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

// Name1 is ignored here because the count gives no list, yet Last is still read, and as plain
// text: "x" is no number.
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

// Name, height digits and six dives are written for each list, empty codes too, so that a code
// from an earlier save cannot stay behind under the same key. Last is written as the text it is,
// with its zeros.
TEST_F(ListsFile, WritesCountLastAndEightKeysAList) {
    DiveLists lists;
    lists.append(makeList(QStringLiteral("Platform final"), QStringLiteral("001122"), {"5253C", "5253B"}));
    lists.append(makeList(QStringLiteral("Short"), QStringLiteral("01")));
    lists.setCurrent(QStringLiteral("007"));
    platform::IniFile ini(fileName());
    writeDiveLists(ini, lists);
    // This has to come before read(), which looks at the file on disk and not at ini.
    ini.updateFile();
    EXPECT_EQ(read(),
              "[DiveLists]\r\nCount=2\r\nLast=007\r\n"
              "Name1=Platform final\r\nHeight1=001122\r\nDive1-1=5253C\r\nDive1-2=5253B\r\nDive1-3=\r\n"
              "Dive1-4=\r\nDive1-5=\r\nDive1-6=\r\n"
              "Name2=Short\r\nHeight2=01\r\nDive2-1=\r\nDive2-2=\r\nDive2-3=\r\nDive2-4=\r\nDive2-5=\r\n"
              "Dive2-6=\r\n");
}

namespace {

// The difference comes as text and is empty when the tables agree, so a failure tells what
// differs.
void expectSameLists(const DiveLists& got, const DiveLists& expected) {
    const QString difference = listsDifference(got, expected);
    EXPECT_TRUE(difference.isEmpty()) << difference.toStdString();
}

// Little-endian, with the byte-order mark first and the low byte of each unit before the high one:
// U+20AC becomes AC 20. Going unit by unit lets a lone surrogate through unchanged.
QByteArray utf16File(const QString& text) {
    QByteArray out("\xFF\xFE");
    for (const QChar c : text) out.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    return out;
}

// A file of the lists' kind of lines in any mix: headers repeated and in other
// letter case, list keys of any number and spelling, counts of every sort,
// lines that are no keys, line ends of each kind, three encodings.
QByteArray generatedListsFile(std::mt19937& random) {
    // Both ends of the distribution count, hence size minus one. A text that stands twice in a
    // table is picked twice as often.
    const auto pick = [&](auto&& options) {
        return options[std::uniform_int_distribution<size_t>(0, std::size(options) - 1)(random)];
    };
    // A number from 1 to 100 is drawn, so chance(70) holds for 70 of the 100.
    const auto chance = [&](int percent) {
        return std::uniform_int_distribution<int>(1, 100)(random) <= percent;
    };
    static const char* const kEnds[] = {"\r\n", "\n", "\r"};
    static const char* const kHeaders[] = {"[DiveLists]", "[divelists]", " [ DIVELISTS ] ",
                                           "[Form]",      "[Other]",     "[DiveLists"};
    // Lists 1 and 2 are favoured so that keys often meet in the same list and repeat. "0" and "01"
    // look like list numbers but name no list.
    static const char* const kNumbers[] = {"1", "1", "2", "2", "3", "4", "0", "01"};
    static const char* const kDives[] = {"1", "2", "6", "6", "0", "7"};
    static const char* const kValues[] = {
        "",     "5253B",   "0",           "001122",       "2",           "-1",  "0x2",   "$3", " a ", "'q'",
        "\"\"", "caf\xE9", "caf\xC3\xA9", "\xE2\x82\xAC", "99999999999", "x=y", "\"open"};
    static const char* const kOthers[] = {"; comment", "", "no key here", "=x", "Left=3", " \t "};
    // One line end is drawn for the whole file; about one line in twenty then takes another draw.
    const char* eol = pick(kEnds);
    QByteArray file;
    const int lines = std::uniform_int_distribution<int>(0, 40)(random);
    for (int i = 0; i < lines; ++i) {
        QByteArray name;
        // Cases 0 and 1 add a finished line and leave name empty, so no value is put after it. The
        // default takes 7, 8 and 9, which makes dives the most frequent key, as in a real file.
        switch (std::uniform_int_distribution<int>(0, 9)(random)) {
            case 0:
                file += pick(kHeaders);
                break;
            case 1:
                file += pick(kOthers);
                break;
            case 2:
                name = chance(50) ? "Count" : "COUNT";
                break;
            case 3:
                // The bytes C5 BF are the long s in UTF-8, which equals s when letter case is
                // ignored.
                name = chance(70) ? "Last" : "la\xC5\xBFt";
                break;
            case 4:
            case 5:
                name = QByteArray(chance(70) ? "Name" : "NAME") + pick(kNumbers);
                break;
            case 6:
                name = QByteArray(chance(70) ? "Height" : "height") + pick(kNumbers);
                break;
            default:
                name = QByteArray(chance(70) ? "Dive" : "dIVE") + pick(kNumbers) + "-" + pick(kDives);
        }
        if (!name.isEmpty()) {
            if (chance(10)) name = '"' + name + '"';
            // Count mostly gets a small number, since with other values most files would have no
            // list to compare. The rest, and the other keys, take a long text now and then or one
            // of the odd values.
            const QByteArray value =
                name.toLower().contains("count") && chance(70)
                    ? QByteArray::number(std::uniform_int_distribution<int>(0, 5)(random))
                : chance(5) ? QByteArray(2100, 'n')
                            : QByteArray(pick(kValues));
            file += name + (chance(15) ? " = " : "=") + value;
        }
        file += chance(5) ? pick(kEnds) : eol;
    }
    // The last byte goes: a CR LF end loses its LF, a single CR or LF leaves the last line without
    // an end.
    if (chance(20) && !file.isEmpty()) file.chop(1);
    // The UTF-16 file already has its own mark, so it returns before the UTF-8 one could be added.
    // Bytes that are not valid UTF-8 turn into replacement characters here.
    if (chance(10)) return utf16File(QString::fromUtf8(file));
    if (chance(10)) file.prepend("\xEF\xBB\xBF");
    return file;
}

}  // namespace

void ListsFile::expectOnePassAsKeyByKey(const QByteArray& file) {
    write(file);
    DiveLists read;
    {
        // The block ends the life of this IniFile before the file is written again below.
        platform::IniFile ini(fileName());
        read = readDiveLists(ini);
        expectSameLists(read, readKeyByKey(ini));
    }
    // The second table drops list 1, so the lists after it move down by one number and their keys
    // have to take new values. One new list follows; if nothing was read, it is the only one.
    DiveLists changed;
    for (int n = 2; n <= read.count(); ++n) changed.append(read.list(n));
    DiveLists::List added =
        makeList(QStringLiteral("New \u00e9 \u20ac \u4e2d"), QStringLiteral("334"), {"5253C", " x "});
    // Half a pair followed by a whole one: the writers must not join the first half to what comes
    // after it.
    added.codes[2] = QString(QChar(0xD800)) + QStringLiteral("\U0001F600");
    added.codes[3] = QString(2100, u'n');
    changed.append(added);
    changed.setCurrent(QStringLiteral("1"));
    const QString form = QStringLiteral("Form");
    // As a close writes, and with the lists read first as after a broken start.
    for (const bool readFirst : {false, true}) {
        for (const bool formAfter : {false, true}) {
            for (const DiveLists* table : {&read, &changed}) {
                // The file is put back before each save, so both ways of writing start from the
                // same bytes. What is compared is the file left on disk, not the table.
                const auto save = [&](auto readLists, auto writeLists) {
                    write(file);
                    platform::IniFile ini(fileName());
                    if (readFirst) readLists(ini);
                    if (!formAfter) ini.writeInteger(form, QStringLiteral("Left"), 7);
                    writeLists(ini, *table);
                    if (formAfter) ini.writeInteger(form, QStringLiteral("Top"), -7);
                    ini.updateFile();
                    // The table named read hides the fixture's function here, so it is called
                    // through this.
                    return this->read();
                };
                const QByteArray keyByKey = save(readKeyByKey, writeKeyByKey);
                const QByteArray onePass = save(readDiveLists, writeDiveLists);
                EXPECT_TRUE(onePass == keyByKey)
                    << (table == &read ? "as read" : "changed") << (readFirst ? ", read first" : "")
                    << (formAfter ? ", other keys after" : "") << "\n"
                    << onePass.toStdString() << "\n----\n"
                    << keyByKey.toStdString();
            }
        }
    }
}

// Files that a user, an old version or another program may have left: the one
// pass over the section reads the table and writes it back as key by key does.
TEST_F(ListsFile, OnePassReadsAndWritesAsKeyByKey) {
    // Count and Last are left out so that the cases can add them after the lists, with a count
    // that fits, is too small or is 0.
    const QByteArray kTwoLists =
        "[DiveLists]\r\nName1=Practice\r\nHeight1=000000\r\nDive1-1=5253C\r\nDive1-2=\r\nDive1-3=\r\n"
        "Dive1-4=\r\nDive1-5=\r\nDive1-6=\r\nName2=Final \xC3\xA9\xE2\x82\xAC\r\nHeight2=001122\r\n"
        "Dive2-1=5253C\r\nDive2-2=5253B\r\nDive2-3=107B\r\nDive2-4=\r\nDive2-5=\r\nDive2-6=305C\r\n";
    // Numbers of two digits, and keys of list 1 that a prefix of list 10's would match.
    QByteArray twelveLists = "[DiveLists]\r\nCount=12\r\nLast=11\r\n";
    // Each list's name and codes hold its own number, so a value that lands in list 1 instead of
    // 10, 11 or 12 can be told at once.
    for (int n = 1; n <= 12; ++n) {
        const QByteArray number = QByteArray::number(n);
        twelveLists += "Name" + number + "=L" + number + "\r\nHeight" + number + "=01234\r\n";
        for (int k = 1; k <= DiveLists::kDives; ++k)
            twelveLists += "Dive" + number + "-" + QByteArray::number(k) + "=" + number + "\r\n";
    }
    // The cases state no expected result: key by key is the measure, for the table read and for
    // the bytes written. In the one with the tenth list out of order, its name line is taken out
    // and put back after its last dive, so the list is still complete.
    const struct {
        const char* name;
        QByteArray file;
    } cases[] = {
        {"other letter case, keys in any order",
         "[divelists]\r\nNAME2=b\r\nheight1=01\r\nCOUNT=2\r\nname1=a\r\nDIVE2-6=x\r\nlast=2\r\n"},
        {"the first of a name counts",
         "[DiveLists]\r\nCount=2\r\nName1=a\r\nname1=b\r\nCount=5\r\nLast=1\r\nLast=2\r\nDive2-1=c\r\nDIVE2-"
         "1=d\r\n"},
        {"keys that name no list",
         "[DiveLists]\r\nCount=1\r\nName01=x\r\nName0=x\r\nName1x=x\r\nDive1-7=x\r\nDive1-0=x\r\nDive1-01="
         "x\r\n"
         "Dive01-1=x\r\nDive1--1=x\r\nDive1-=x\r\nHeight=x\r\nName=x\r\nDive1=x\r\nName 1=x\r\nName-1=x\r\n"},
        {"count in hexadecimal", "[DiveLists]\r\nCount=0x2\r\nName2=b\r\n"},
        {"count with blanks and a sign", "[DiveLists]\r\nCount= +2 \r\nName1=a\r\n"},
        {"count out of range", "[DiveLists]\r\nCount=99999999999\r\nName1=a\r\n"},
        {"count that is no number", "[DiveLists]\r\nCount=2a\r\nName1=a\r\n"},
        {"count after the lists, lists beyond it",
         "[DiveLists]\r\nName1=a\r\nName2=b\r\nName3=c\r\nCount=2\r\nLast=3\r\n"},
        {"long s and Kelvin sign in names",
         "[DiveLists]\r\nCount=1\r\nLa\xC5\xBFt=1\r\nName1=\xE2\x84\xAA\r\n"},
        {"quoted names and values",
         "[DiveLists]\r\nCount=1\r\n\"Name1\"='x'\r\n Dive1-1 = \" 5253B \" \r\n\"Dive1-2\"=\"\r\n"},
        {"values over 2047 characters", "[DiveLists]\r\nCount=1\r\nName1=" + QByteArray(3000, 'n') + "\r\n"},
        {"Windows-1252 and UTF-8 lines", "[DiveLists]\r\nCount=2\r\nName1=Caf\xE9\r\nName2=Caf\xC3\xA9\r\n"},
        {"UTF-16", utf16File(QStringLiteral("[DiveLists]\r\nCount=1\r\nName1=Caf\u00e9 \U0001F600\r\n") +
                             QChar(0xD800) + "=x\r\nDive1-1=" + QChar(0xDC00) + "\r\n")},
        {"keys before the section and in a repeated one",
         "Name1=before\r\n[DiveLists]\r\nCount=2\r\n[Form]\r\nName2=form\r\n[divelists]\r\nName1=again\r\n"},
        {"height digits long, short and no digits",
         "[DiveLists]\r\nCount=3\r\nHeight1=0000334\r\nHeight2=4\r\nHeight3=ab\xC3\xA9\r\n"},
        {"complete lists as the program writes them", kTwoLists + "Count=2\r\nLast=2\r\n"},
        {"complete lists, one beyond the count", kTwoLists + "Count=1\r\n"},
        {"twelve lists", twelveLists},
        {"twelve lists, the tenth in another order",
         QByteArray(twelveLists)
             .replace("Name10=L10\r\n", "")
             .replace("Dive10-6=10\r\n", "Dive10-6=10\r\nNAME10=x\r\n")},
        {"complete lists, count 0", kTwoLists + "Count=0\r\nLast=0\r\n"},
        {"a repeated key inside a complete list",
         "[DiveLists]\r\nCount=1\r\nName1=a\r\nHeight1=0\r\nName1=b\r\nDive1-1=\r\nDive1-2=\r\nDive1-3=\r\n"
         "Dive1-4=\r\nDive1-5=\r\nDive1-6=x\r\n"},
        {"a complete list's keys in another order",
         "[DiveLists]\r\nCount=1\r\nHeight1=0\r\nName1=a\r\nDive1-1=\r\nDive1-2=\r\nDive1-3=\r\nDive1-4=\r\n"
         "Dive1-5=\r\nDive1-6=x\r\n"},
        {"no such section", "[Form]\r\nLeft=1\r\n"},
        {"an empty file", ""},
        {"the section last, without a line end", "[Form]\r\nLeft=1\r\n[DiveLists]\r\nCount=1\r\nName1=a"},
        {"the header last, without a line end", "[Form]\nLeft=1\n[DiveLists]"},
        {"lines ended by CR", "[DiveLists]\rCount=2\rName1=a\rDive2-6=b\r[Form]\rLeft=1\r"},
        {"lines ended by LF", "[DiveLists]\nCount=2\nName1=a\nDive2-6=b\n[Form]\nLeft=1\n"},
        {"line ends mixed", "[DiveLists]\nCount=2\r\nName1=a\rDive2-6=b\n\r[Form]\r\nLeft=1"},
        {"only a byte-order mark", "\xEF\xBB\xBF"},
        {"only a UTF-16 byte-order mark", "\xFF\xFE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectOnePassAsKeyByKey(c.file);
    }
}

// The same on many generated files, each written out where it fails.
TEST_F(ListsFile, OnePassReadsAndWritesAsKeyByKeyOnGeneratedFiles) {
    // A fixed seed repeats the same files on each run with the same standard library.
    std::mt19937 random(1905);
    // It stops after the first file that fails, so the output shows that one and not its
    // followers.
    for (int i = 0; i < 200 && !HasFailure(); ++i) {
        const QByteArray file = generatedListsFile(random);
        // Line ends and bytes beyond ASCII are shown as % codes while the usual signs stay
        // readable, so the file fits on one line and can be rebuilt exactly.
        SCOPED_TRACE(file.toPercentEncoding(" =[]\"';-$").toStdString());
        expectOnePassAsKeyByKey(file);
    }
}

TEST_F(ListsFile, NoMoreListsThanAFileCanGive) {
    // The count is one above the most that is read, and the key of the list beyond it comes first
    // and again at the end. Neither may add a list.
    QByteArray file = "[DiveLists]\r\nName100001=beyond\r\nCount=100001\r\n";
    for (int n = 99999; n <= 100001; ++n)
        file += "Name" + QByteArray::number(n) + "=" + QByteArray::number(n) + "\r\n";
    write(file);
    platform::IniFile ini(fileName());
    const DiveLists lists = readDiveLists(ini);
    ASSERT_EQ(lists.count(), kMaxStoredLists);
    // List 1 is within the count but has no keys, so it gets the default name; the last two
    // allowed lists have theirs.
    EXPECT_EQ(lists.name(1), "???");
    EXPECT_EQ(lists.name(99999), "99999");
    EXPECT_EQ(lists.name(100000), "100000");
}

// A table can outgrow what a file gives (lists remembered on top of the most a
// file holds): a close still writes each list's keys where they stand.
TEST_F(ListsFile, ListsBeyondWhatAFileGivesWrittenInPlace) {
    // The old keys belong to list 100001, which the count in the file leaves out but the table
    // below has. They have to be overwritten where they stand.
    const QByteArray file = "[DiveLists]\r\nCount=100000\r\nName100001=old\r\nDive100001-6=old\r\n";
    DiveLists lists;
    for (int n = 1; n <= kMaxStoredLists + 1; ++n)
        lists.append(makeList(QStringLiteral("L"), QStringLiteral("0")));
    lists.setCurrent(QStringLiteral("0"));
    write(file);
    {
        // Key by key gives the expected bytes; the file is then put back for the one pass.
        platform::IniFile ini(fileName());
        writeKeyByKey(ini, lists);
        ini.updateFile();
    }
    const QByteArray keyByKey = read();
    write(file);
    {
        platform::IniFile ini(fileName());
        writeDiveLists(ini, lists);
        ini.updateFile();
    }
    const QByteArray onePass = read();
    // A second match would mean that the new key was added while the old one stayed.
    EXPECT_EQ(onePass.count("Name100001="), 1);
    EXPECT_EQ(onePass.count("Dive100001-6="), 1);
    // Compared with EXPECT_TRUE, because EXPECT_EQ would print both files on a failure, with their
    // hundred thousand lists.
    EXPECT_TRUE(onePass == keyByKey);
}
