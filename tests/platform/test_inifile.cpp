/*
 * Checks the INI reader and writer against real files: bytes are put on disk, an IniFile reads or
 * changes them, and the bytes left behind are compared exactly. Writes are held in the IniFile
 * until updateFile saves them, and a save that cannot be done throws EIniFileException. Tables of
 * cases drive the reading, writing, encoding and save-failure tests through a few shared helpers,
 * and ini::Document is used directly where a test needs a list of a file's entries. IniFileTest
 * gives its tests their own folder, but umask, file size limit, signal handler and armed save
 * faults belong to the whole process and have to be put back before a test ends.
 */
#include "platform/errors.h"
#include "platform/file_replace.h"
#include "platform/ini_document.h"
#include "platform/ini_encoding.h"
#include "platform/ini_syntax.h"
#include "platform/inifile.h"
#include "system_support.h"
#include "test_support.h"

#include <malloc.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <csignal>
#include <optional>
#include <vector>

using namespace platform;

namespace {

// An ASSERT that fails here leaves only this helper, so the calling test goes on with whatever is
// on disk. The file is closed by its destructor, which flushes the bytes before an IniFile opens
// the same path.
void putFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // Truncate matters because the tests reuse one path: without it, the tail of a longer earlier
    // case would stay behind a shorter new one.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Gives a marker text when the file cannot be opened, so a file that is gone never compares equal
// to one that is empty.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return "<unreadable>";
    return file.readAll();
}

// Expects bare LF line ends. Text that already has CR LF would come out as CR CR LF, since a CR is
// put before each LF without looking at what precedes it.
QByteArray crlf(const QByteArray& lfText) {
    QByteArray out;
    // Twice the length is the most that can be needed, reached when the text is nothing but line
    // feeds.
    out.reserve(lfText.size() * 2);
    for (const char c : lfText) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// The text with a UTF-16 byte-order mark, in either order.
QByteArray utf16(const QString& text, bool bigEndian = false) {
    // U+FEFF is stored as FE FF in big-endian order and as FF FE in little-endian order. Neither
    // has a zero byte, so building the array from a C string takes both bytes.
    QByteArray out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const QChar c : text) {
        const char low = char(c.unicode() & 0xFF);
        const char high = char(c.unicode() >> 8);
        // Works unit by unit: U+0142 becomes 42 01 in little-endian order and 01 42 in big-endian
        // order. Surrogates are not checked, which lets the tests make UTF-16 files that hold a
        // lone one.
        out.append(bigEndian ? high : low).append(bigEndian ? low : high);
    }
    return out;
}

// Gives the text a value should have once it has been through a file: a surrogate without its
// partner cannot be stored in UTF-8 and comes back as U+FFFD. For example "a", U+DC00, "b" becomes
// "a", U+FFFD, "b", while the pair D83D DE00 stays.
QString withoutLoneSurrogates(QString s) {
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
            // Steps over the low half of a proper pair. Without this the next round would meet it
            // alone and replace it.
            ++i;
        } else if (s[i].isSurrogate()) {
            s[i] = QChar(0xFFFD);
        }
    }
    return s;
}

// The arguments of one writeString call kept as data, so the same list can be written and then
// checked by reading back.
struct Write {
    QString section;
    QString key;
    QString value;
};

// Writes in the order given, as one pass does.
void writeAll(IniFile& ini, const std::vector<Write>& writes) {
    // The order counts for the result: new sections and new keys are added in the order in which
    // they are first written.
    for (const auto& w : writes) ini.writeString(w.section, w.key, w.value);
}

// GoogleTest makes a new object of this class for each test, so every test starts with an empty
// folder. The INI file itself is not created here, which lets a test begin without one.
class IniFileTest : public ::testing::Test {
protected:
    // Has to be declared before path, whose initialiser asks it for the folder name. Its
    // destructor removes the folder, which is why tests that take away write permission give it
    // back at the end.
    QTemporaryDir dir;
    QString path = dir.filePath("Tarnholt.Ini");
};

// The file bytes come from string literals and so end at the first NUL. The case with a NUL inside
// a value is therefore built separately, after the loop.
struct ReadCase {
    const char* name;
    QByteArray file;
    const char* section;
    const char* key;
    const char* expected;  // the default is "<default>"
};

TEST_F(IniFileTest, ReadsByTheOldRules) {
    // Blanks are trimmed first, then one pair of matching quotes is dropped, so K= ' a ' gives " a
    // " with its inner blanks. Only the first section of a name is searched, and in it the first
    // key: in [S] A=1, [T], [S] K=2 the key K is not found. A header needs its closing bracket, so
    // after [S] a line "[T" starts nothing and the K=1 below it still belongs to S. Names match
    // without regard to letter case, beyond ASCII too.
    const ReadCase cases[] = {
        {"plain", "[Form]\nLeft=212\n", "Form", "Left", "212"},
        {"section name in other case", "[fORM]\nLeft=1\n", "Form", "Left", "1"},
        {"key name in other case", "[Form]\nlEFT=1\n", "Form", "Left", "1"},
        {"non-ASCII names in other case", "[\xC3\x84rger]\n\xC3\xA4pfel=1\n", "\xC3\xA4rger", "\xC3\x84PFEL",
         "1"},
        {"blanks around names and value", "  [ Form ]  \n \t Left \t=  \t 7 \t \n", "Form", "Left", "7"},
        {"quotes dropped", "[S]\nK=\"  a b  \"\n", "S", "K", "  a b  "},
        {"only one pair of quotes dropped", "[S]\nK=\"\"a\"\"\n", "S", "K", "\"a\""},
        {"quotes inside kept", "[S]\nK=a\"b\"\n", "S", "K", "a\"b\""},
        {"lone quote kept", "[S]\nK=\"a\n", "S", "K", "\"a"},
        {"single quote character", "[S]\nK=\"\n", "S", "K", "\""},
        {"empty value is not the default", "[S]\nK=\n", "S", "K", ""},
        {"blank value is empty", "[S]\nK=   \n", "S", "K", ""},
        {"empty quotes are empty", "[S]\nK=\"\"\n", "S", "K", ""},
        {"value with equals signs", "[S]\nK=a=b=\n", "S", "K", "a=b="},
        {"missing key", "[S]\nK=1\n", "S", "Other", "<default>"},
        {"missing section", "[S]\nK=1\n", "T", "K", "<default>"},
        {"key of another section", "[S]\nA=1\n[T]\nK=2\n", "S", "K", "<default>"},
        {"empty file", "", "S", "K", "<default>"},
        {"first of duplicate keys", "[S]\nK=first\nk=second\n", "S", "K", "first"},
        {"first of duplicate sections", "[S]\nK=first\n[s]\nK=second\n", "S", "K", "first"},
        {"keys of a repeated section are not read", "[S]\nA=1\n[T]\n[S]\nK=2\n", "S", "K", "<default>"},
        {"keys before the first section", "K=1\n[S]\n", "S", "K", "<default>"},
        {"line without equals sign", "[S]\nK\nJ=2\n", "S", "K", "<default>"},
        {"line without equals sign does not stop the section", "[S]\nnonsense\nJ=2\n", "S", "J", "2"},
        {"open bracket without close starts no section", "[S]\n[T\nK=1\n", "S", "K", "1"},
        {"open bracket line is no key", "[S]\n[K=1\n", "S", "[K", "<default>"},
        {"text after the header", "[S] ; note\nK=1\n", "S", "K", "1"},
        {"comment line", "[S]\n;K=1\n", "S", ";K", "<default>"},
        {"CR LF line ends", "[S]\r\nK=1\r\nJ=2\r\n", "S", "J", "2"},
        {"lone CR ends a line", "[S]\rK=1\rJ=2", "S", "K", "1"},
        {"no line end at the end", "[S]\nK=last", "S", "K", "last"},
        {"byte order mark", "\xEF\xBB\xBF[S]\nK=1\n", "S", "K", "1"},
        {"a second byte order mark is text", "\xEF\xBB\xBF\xEF\xBB\xBF[S]\nK=1\n", "S", "K", "<default>"},
        {"single quotes dropped", "[Form]\nLeft='300'\n", "Form", "Left", "300"},
        {"single quotes around a name", "[DiveLists]\nName1='Finals'\n", "DiveLists", "Name1", "Finals"},
        {"only one pair of single quotes dropped", "[S]\nK=''a''\n", "S", "K", "'a'"},
        {"blanks inside single quotes kept", "[S]\nK= ' a ' \n", "S", "K", " a "},
        {"quotes that do not match kept", "[S]\nK='a\"\n", "S", "K", "'a\""},
        {"lone single quote kept", "[S]\nK='\n", "S", "K", "'"},
        {"keys before the first section are in no nameless one", "K=1\n[]\nJ=2\n", "", "K", "<default>"},
        {"nameless section", "K=1\n[]\nJ=2\n", "", "J", "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        putFile(path, c.file);
        // A new object for each case, so nothing read from the previous case's file can answer.
        IniFile ini(path);
        // The default is a text that no case stores, which tells a key with an empty value, read
        // as "", from a key that is not there.
        EXPECT_EQ(ini.readString(QString::fromUtf8(c.section), QString::fromUtf8(c.key), "<default>"),
                  QString::fromUtf8(c.expected));
    }
    // A NUL in the middle: the value goes on after it.
    putFile(path, QByteArray("[S]\nK=a\0b\n", 10));
    // The array above is given its length, 10, because a plain literal would end at the NUL. The
    // expected text is joined from pieces for the same reason.
    EXPECT_EQ(IniFile(path).readString("S", "K", ""), QString(QStringLiteral("a")) + QChar(0) + u'b');
}

// The limit counts UTF-16 units and applies to what a read returns, not to the line in the file.
TEST_F(IniFileTest, ValuesAreCutAt2047Characters) {
    const std::pair<int, int> lengths[] = {{2046, 2046}, {2047, 2047}, {2048, 2047}, {100000, 2047}};
    for (const auto& [stored, read] : lengths) {
        SCOPED_TRACE(stored);
        // The key J after the long line shows that the rest of the value is skipped as part of its
        // line and not taken for a new one.
        putFile(path, "[S]\nK=" + QByteArray(stored, 'v') + "\nJ=after\n");
        IniFile ini(path);
        EXPECT_EQ(ini.readString("S", "K", ""), QString(read, u'v'));
        EXPECT_EQ(ini.readString("S", "J", ""), "after");
    }
    // The cut never splits a character made of two UTF-16 units.
    putFile(path, "[S]\nK=" + QByteArray(2046, 'v') + "\xF0\x9F\x98\x80\n");
    // The emoji takes two units, so the value has 2046 + 2 = 2048. Cutting at 2047 would keep only
    // the first half of the pair, so the result stops at 2046.
    EXPECT_EQ(IniFile(path).readString("S", "K", ""), QString(2046, u'v'));
}

// A file that does not exist is no error: reading goes on as if it were empty and each call hands
// back the default it was given.
TEST_F(IniFileTest, MissingFileGivesDefaults) {
    IniFile ini(dir.filePath("none.ini"));
    EXPECT_EQ(ini.readString("S", "K", "???"), "???");
    EXPECT_EQ(ini.readInteger("S", "K", -4), -4);
}

// The default of 7 stands for text that is refused as a whole. No case expects a number read from
// the start of a longer text, so "12a" gives 7 and not 12.
struct IntegerCase {
    const char* stored;  // nullptr: no key
    qint32 expected;     // the default is 7
};

// Trimming and unquoting come first, as for strings. What is left must be a decimal number with an
// optional sign, or hex digits after $, x, X, 0x or 0X, up to the last character. A leading blank
// inside quotes is accepted, a trailing one is not: " -5" gives -5, "12 " gives the default.
// Decimal numbers outside 32 bits give the default instead of wrapping. Hex numbers may fill all
// 32 bits, so $FFFFFFFF is -1, while $100000000 needs 33 bits and is refused. Leading zeros do not
// count: $000000001 is 1.
TEST_F(IniFileTest, ReadsIntegersByTheWholeNumberRule) {
    const IntegerCase cases[] = {
        {"212", 212},
        {"0x64", 100},
        {"0X64", 100},
        {"$64", 100},
        {"x64", 100},
        {"X64", 100},
        {"$ff", 255},
        {"12a", 7},
        {"", 7},
        {nullptr, 7},
        {"\" -5\"", -5},
        {"-5", -5},
        {"+12", 12},
        {"007", 7},
        {"0012", 12},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", 7},
        {"-2147483649", 7},
        {"$FFFFFFFF", -1},
        {"0x80000000", -2147483647 - 1},
        {"$100000000", 7},
        {"$000000001", 1},
        {"$", 7},
        {"0x", 7},
        {"1 2", 7},
        {"--1", 7},
        {"1.0", 7},
        {"\"12 \"", 7},
        {"\"\"", 7},
        {"'1'", 1},
        {"' -5'", -5},
        {"'0x64'", 100},
        {"'1", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "<no key>");
        // The null pointer is tested before any text is built from it; that case leaves a section
        // without keys.
        putFile(path, c.stored ? QByteArray("[Form]\nLeft=") + c.stored + "\n" : QByteArray("[Form]\n"));
        IniFile ini(path);
        EXPECT_EQ(ini.readInteger("Form", "Left", 7), c.expected);
    }
}

// The expected bytes are those of the whole file, so a change to a line that was not written shows
// as well.
struct WriteCase {
    const char* name;
    // No file and an empty file are kept apart, as a save has to create the one and replace the
    // other.
    std::optional<QByteArray> existing;  // nullopt: no file yet
    std::vector<Write> writes;
    QByteArray expected;
};

// The file as the writes leave it, from the file given or none.
void checkWrites(const QString& path, const WriteCase& c) {
    // Names the case in every message below. The ASSERT further down ends only this helper, so the
    // loops that call it go on with their next case.
    SCOPED_TRACE(c.name);
    // Clears away what the previous case left, so that a case without an existing file really
    // starts without one. The result is not looked at because there may be nothing to remove.
    QFile::remove(path);
    if (c.existing) putFile(path, *c.existing);
    IniFile ini(path);
    writeAll(ini, c.writes);
    ASSERT_NO_THROW(ini.updateFile());
    EXPECT_EQ(fileBytes(path), c.expected);
}

// Lines keep their bytes and line ends unless written; added lines end as the
// file's first line does (CR LF in a new file).
TEST_F(IniFileTest, WritesIntoTheExistingText) {
    // A replaced value takes the place of all that follows the equals sign: "  K = old" becomes "
    // K =new". A new key goes after the last key line of the first section of that name, or after
    // the header if it has no keys, so blank lines before the next header stay there. New sections
    // go to the end. A last line without a line end gets one only when something is added after
    // it: "K=1" plus J gives "K=1", "J=2", both ended, while a bare "Y=2" in a later section stays
    // bare.
    const WriteCase cases[] = {
        {"new file holds exactly the lines written",
         std::nullopt,
         {{"B", "K2", "2"}, {"A", "K1", "1"}, {"B", "K3", ""}},
         "[B]\r\nK2=2\r\nK3=\r\n[A]\r\nK1=1\r\n"},
        {"empty file", QByteArray(""), {{"S", "K", "v"}}, "[S]\r\nK=v\r\n"},
        {"value replaced in place with the file's spelling",
         "[form]\nleft=5\nTop=6\n",
         {{"Form", "Left", "7"}},
         "[form]\nleft=7\nTop=6\n"},
        {"text before the value kept", "[S]\n  K = old\n", {{"S", "K", "new"}}, "[S]\n  K =new\n"},
        {"new key after the last key, before blank lines and the next section",
         "[A]\nK1=1\n\n\n[B]\nK=2\n",
         {{"A", "K2", "x"}, {"A", "K3", "y"}},
         "[A]\nK1=1\nK2=x\nK3=y\n\n\n[B]\nK=2\n"},
        {"new key in a section without keys goes after its header",
         "[A]\n\n[B]\n",
         {{"A", "K", "1"}},
         "[A]\nK=1\n\n[B]\n"},
        {"new section at the end of the file", "[A]\nK=1\n\n", {{"B", "K", "2"}}, "[A]\nK=1\n\n[B]\nK=2\n"},
        {"unknown keys, sections, comments and blank lines kept",
         "; my settings\n\n[Other]\nX=1\n[Form]\nLeft=1\nColour=red\n\n[Last]\nY=2",
         {{"Form", "Left", "2"}, {"Form", "Top", "3"}},
         "; my settings\n\n[Other]\nX=1\n[Form]\nLeft=2\nColour=red\nTop=3\n\n[Last]\nY=2"},
        {"keys of higher list numbers stay",
         "[DiveLists]\nCount=2\nName1=a\nName2=b\n",
         {{"DiveLists", "Count", "1"}, {"DiveLists", "Name1", "b"}},
         "[DiveLists]\nCount=1\nName1=b\nName2=b\n"},
        {"first of duplicate keys replaced", "[S]\nK=1\nK=2\n", {{"S", "K", "3"}}, "[S]\nK=3\nK=2\n"},
        {"first of duplicate sections written",
         "[S]\nA=1\n[S]\nK=2\n",
         {{"S", "K", "3"}},
         "[S]\nA=1\nK=3\n[S]\nK=2\n"},
        {"new keys of sections around a repeated one",
         "[S]\nA=1\n\n[T]\nB=1\n[S]\nC=1\n",
         {{"S", "D", "x"}, {"T", "E", "y"}, {"S", "C", "z"}},
         "[S]\nA=1\nD=x\nC=z\n\n[T]\nB=1\nE=y\n[S]\nC=1\n"},
        {"no line end at the end",
         "; note\n[S]\nK=1",
         {{"S", "J", "2"}, {"T", "K", "3"}},
         "; note\n[S]\nK=1\nJ=2\n[T]\nK=3\n"},
        {"lines that are no entries kept in place",
         "[S]\nno equals\n[open\nK=1\n\x01\x02 junk\n",
         {{"S", "K", "2"}, {"S", "J", "3"}},
         "[S]\nno equals\n[open\nK=2\nJ=3\n\x01\x02 junk\n"},
        {"keys before the first section stay apart", "K=1\n[S]\n", {{"S", "K", "2"}}, "K=1\n[S]\nK=2\n"},
        {"keys before any section stay out of a new one", "K=1\n", {{"S", "J", "2"}}, "K=1\n[S]\nJ=2\n"},
        {"keys before any section, no line end", "K=1", {{"S", "J", "2"}}, "K=1\r\n[S]\r\nJ=2\r\n"},
        {"CR LF and lone CR line ends kept",
         "; a\r\n\r\n[S]\r\nK=1\rJ=2\r\n;b\r\r\n\n\r",
         {{"S", "J", "3"}, {"S", "L", "4"}},
         "; a\r\n\r\n[S]\r\nK=1\rJ=3\r\nL=4\r\n;b\r\r\n\n\r"},
        {"added lines end as the first line does", "[S]\rK=1\r", {{"S", "J", "2"}}, "[S]\rK=1\rJ=2\r"},
        {"comment without line end at the end", "[S]\nK=1\n; end", {{"S", "J", "2"}}, "[S]\nK=1\nJ=2\n; end"},
        {"byte order mark kept", "\xEF\xBB\xBF[S]\nK=1\n", {{"S", "K", "2"}}, "\xEF\xBB\xBF[S]\nK=2\n"},
        {"Windows-1252 file stays Windows-1252",
         "[S]\nName=Caf\xE9 \x80\n",
         {{"S", "K", "\xC3\xA9\xE2\x82\xAC"}},
         "[S]\nName=Caf\xE9 \x80\nK=\xE9\x80\n"},
        {"the value a key has keeps its line",
         "[S]\n K = \"v\" \nL='w'\nM=  x\n",
         {{"S", "K", "v"}, {"S", "L", "w"}, {"S", "M", "x"}},
         "[S]\n K = \"v\" \nL='w'\nM=  x\n"},
        {"values that need quotes to read back",
         std::nullopt,
         {{"S", "A", " a"},
          {"S", "B", "b\t"},
          {"S", "C", "\"c\""},
          {"S", "D", "\"d"},
          {"S", "E", "  "},
          {"S", "F", "a \"b\" c"},
          {"S", "G", "'g'"},
          {"S", "H", "'"},
          {"S", "I", "'i\""}},
         "[S]\r\nA=\" a\"\r\nB=\"b\t\"\r\nC=\"\"c\"\"\r\nD=\"d\r\nE=\"  \"\r\nF=a \"b\" "
         "c\r\nG=\"'g'\"\r\nH='\r\n"
         "I='i\"\r\n"},
        {"line breaks in values become blanks",
         std::nullopt,
         {{"S", "K", "a\r\nb\nc\rd"}, {"S", "L", QString("x") + QChar(0) + "y\x1A"}},
         "[S]\r\nK=a  b c d\r\nL=\"x y \"\r\n"},
        {"awkward names guarded",
         std::nullopt,
         {{" S ", " K ", "1"},
          {"a]b", "k=v", "2"},
          {"a]b", "[x]", "3"},
          {"a]b", ";c", "4"},
          {"\"q\"", "\"k\"", "5"},
          {"l\ni", "n\re", "6"}},
         "[S]\r\nK=1\r\n[\"a]b\"]\r\n\"k=v\"=2\r\n\"[x]\"=3\r\n\";c\"=4\r\n[\"\"\"q\"\"\"]\r\n\"\"\"k\"\"\"="
         "5\r\n"
         "[l i]\r\nn e=6\r\n"},
    };
    // The last cases show what is done so that values and names read back. A value gets quotes if
    // trimming or unquoting would change it: " a" and 'g' are quoted, but "d with a single quote
    // mark is stored as it is. Line breaks and NULs turn into blanks, CR LF into two. Names are
    // trimmed, and those holding an equals sign or a closing bracket, or beginning with a bracket,
    // semicolon or quote, are quoted too. A value equal to the one read leaves its line untouched,
    // blanks and quotes included.
    for (const auto& c : cases) checkWrites(path, c);
}

TEST_F(IniFileTest, IntegersWrittenInDecimal) {
    IniFile ini(path);
    ini.writeInteger("S", "A", 0);
    ini.writeInteger("S", "B", -200);
    ini.writeInteger("S", "C", 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, so the plain literal would
    // have a wider type than the argument.
    ini.writeInteger("S", "D", -2147483647 - 1);
    ini.updateFile();
    // The text is turned into CR LF lines because a file that did not exist before gets that line
    // end.
    EXPECT_EQ(fileBytes(path), crlf("[S]\nA=0\nB=-200\nC=2147483647\nD=-2147483648\n"));
}

// Sections and keys have to appear in the order of the calls. DiveLists is written many times but
// gets a single header, and each later key joins the end of that section.
TEST_F(IniFileTest, WorkedExampleByteForByte) {
    IniFile ini(path);
    ini.writeInteger("Form", "Left", 212);
    ini.writeInteger("Form", "Top", 96);
    ini.writeInteger("DiveLists", "Count", 2);
    ini.writeString("DiveLists", "Last", "2");
    const char* names[] = {"Practice 10m", "Platform final"};
    // Kept as text: written as integers, "000000" would become 0 and "001122" would lose its
    // leading zeros.
    const char* heights[] = {"000000", "001122"};
    // Empty codes are written too and give lines such as "Dive1-2=", so each list always has its
    // six entries in the file.
    const char* codes[2][6] = {{"5253C", "", "", "", "", ""}, {"5253C", "5253B", "", "", "", ""}};
    // The key names count from 1 and the arrays from 0, hence the n - 1 and k - 1 below.
    for (int n = 1; n <= 2; ++n) {
        ini.writeString("DiveLists", QStringLiteral("Name%1").arg(n), names[n - 1]);
        ini.writeString("DiveLists", QStringLiteral("Height%1").arg(n), heights[n - 1]);
        for (int k = 1; k <= 6; ++k)
            ini.writeString("DiveLists", QStringLiteral("Dive%1-%2").arg(n).arg(k), codes[n - 1][k - 1]);
    }
    ini.updateFile();
    EXPECT_EQ(fileBytes(path),
              "[Form]\r\nLeft=212\r\nTop=96\r\n[DiveLists]\r\nCount=2\r\nLast=2\r\n"
              "Name1=Practice 10m\r\nHeight1=000000\r\nDive1-1=5253C\r\nDive1-2=\r\nDive1-3=\r\n"
              "Dive1-4=\r\nDive1-5=\r\nDive1-6=\r\n"
              "Name2=Platform final\r\nHeight2=001122\r\nDive2-1=5253C\r\nDive2-2=5253B\r\n"
              "Dive2-3=\r\nDive2-4=\r\nDive2-5=\r\nDive2-6=\r\n");
}

// Crosses section names with key names that hold characters the syntax itself uses, gives them
// values just as awkward, and reads everything back through a second IniFile, so the answers come
// from the file and not from pending writes.
TEST_F(IniFileTest, AwkwardNamesAndValuesReadBack) {
    // The names must stay different after trimming, after line breaks become blanks and without
    // regard to letter case. If two became one, the later write would replace the earlier value
    // and the check of the earlier one would fail.
    const QString sections[] = {"S", " padded ", "a]b", "[x]", "\"q\"", "\"", "a=b", "; s", "l\ni\r\nne"};
    const QString keys[] = {"K", " padded ", "a=b", "[x]", ";c", "\"q\"", "a\"=b", "\"", "", "l\ni\r\nne"};
    const QString values[] = {"",       " a ",   "\"q\"", "\"\"", "\"",    "a=b", "[x]", "\t", "x\ny",
                              "\"  \"", "\t\" ", "'q'",   "''",   " 'x' ", "'",   "'\"", "\"'"};
    std::vector<Write> writes;
    // Runs on across sections, so the values are dealt out in turn. With 10 keys and 17 values the
    // second section starts at value 10, and a key meets a different value in each section.
    int n = 0;
    for (const auto& s : sections)
        for (const auto& k : keys) writes.push_back({s, k, values[n++ % std::size(values)]});
    // Writes the whole list of values again under plain numbered keys, so that a value that fails
    // here fails because of itself and not because of its key. n goes on from 90, the 9 times 10
    // names used before.
    for (const auto& v : values) writes.push_back({"Values", QString::number(n++), v});
    {
        IniFile ini(path);
        writeAll(ini, writes);
        // A plain key at the end of each section. It would be lost or land elsewhere if one of the
        // awkward lines before it were taken for a header.
        for (const auto& s : sections) ini.writeString(s, "After", "ok");
        ini.updateFile();
    }
    IniFile ini(path);
    for (const auto& w : writes) {
        SCOPED_TRACE(("[" + w.section + "] " + w.key + "=" + w.value).toStdString());
        // The one line break among the values is a lone LF, so replacing that is enough. Section
        // and key names are passed as they were written, line breaks included, so a lookup has to
        // clean a name in the same way as a write does.
        QString expected = w.value;
        expected.replace(u'\n', u' ');
        EXPECT_EQ(ini.readString(w.section, w.key, "<default>"), expected);
    }
    for (const auto& s : sections) EXPECT_EQ(ini.readString(s, "After", ""), "ok");
}

// Each number n gives a key of its own, stored in just one of three sections: n = 7 is Dive1-1 in
// Form. Asking the next section for the same key must give the default, which shows that the
// section takes part in the lookup.
TEST_F(IniFileTest, ManyKeysEachFoundAgain) {
    const int count = 30000;
    const QString sections[] = {"DiveLists", "Form", "Other"};
    {
        IniFile ini(path);
        for (int n = 0; n < count; ++n)
            ini.writeString(sections[n % 3], QStringLiteral("Dive%1-%2").arg(n / 6).arg(n % 6),
                            QString::number(n));
        ini.updateFile();
    }
    IniFile ini(path);
    for (int n = 0; n < count; ++n) {
        const QString key = QStringLiteral("DIVE%1-%2").arg(n / 6).arg(n % 6);
        // Section names are asked for in lower case and keys in upper case, so none matches its
        // stored spelling exactly. ASSERT stops at the first miss instead of reporting thousands.
        ASSERT_EQ(ini.readString(sections[n % 3].toLower(), key, ""), QString::number(n)) << n;
        ASSERT_EQ(ini.readString(sections[(n + 1) % 3], key, "none"), "none") << n;
    }
}

TEST_F(IniFileTest, ReadsUtf8OtherwiseWindows1252) {
    const std::pair<QByteArray, QString> cases[] = {
        {"Caf\xC3\xA9 \xE2\x82\xAC", QStringLiteral("Café €")},
        {"Caf\xE9 \x80\x9F\x8A\x81", QStringLiteral("Café €ŸŠ\u0081")},
        // One invalid sequence makes the whole file Windows-1252.
        {"\xC3\xA9\xE9", QStringLiteral("Ã©é")},
        {"\xC0\x80", QStringLiteral("À€")},
        {"\xED\xA0\x80", QStringLiteral("í\u00A0€")},
        {"ends in \xC3", QStringLiteral("ends in Ã")},
        {"\xF0\x9F\x98\x80", QStringLiteral("😀")},
    };
    // The bytes C0 80 are an overlong form and ED A0 80 would be a surrogate; neither is valid
    // UTF-8, so both are read as Windows-1252. A sequence cut off by the end of the line, like the
    // lone C3, counts as invalid too. The byte 81 has no character in Windows-1252 and is read as
    // U+0081.
    for (const auto& [bytes, text] : cases) {
        SCOPED_TRACE(bytes.toStdString());
        putFile(path, "[S]\nK=" + bytes);
        EXPECT_EQ(IniFile(path).readString("S", "K", ""), text);
    }
    // The header is stored with a capital É and asked for with a small one, so the names have to
    // be decoded before they are compared without letter case.
    putFile(path, "[\xC9t\xE9]\nK=1\n");
    EXPECT_EQ(IniFile(path).readString(QStringLiteral("été"), "K", ""), "1");
}

// Each line is decided on its own, so one byte that is no UTF-8 spoils nothing else.
TEST_F(IniFileTest, ReadsEachLineByItsOwnEncoding) {
    // A and B hold the same word in two encodings and must read alike. In D the byte 80 stands
    // alone, which is no UTF-8, so it is the Windows-1252 euro sign, while C holds the same sign
    // as three UTF-8 bytes. The last header is again UTF-8.
    putFile(path,
            "[S]\nA=Caf\xC3\xA9\nB=Caf\xE9\nC=\xE2\x82\xAC \xC3\xA9\r\nD=\x80\n[\xC3\x89t\xC3\xA9]\nK=1\n");
    IniFile ini(path);
    EXPECT_EQ(ini.readString("S", "A", ""), QStringLiteral("Café"));
    EXPECT_EQ(ini.readString("S", "B", ""), QStringLiteral("Café"));
    EXPECT_EQ(ini.readString("S", "C", ""), QStringLiteral("€ é"));
    EXPECT_EQ(ini.readString("S", "D", ""), QStringLiteral("€"));
    EXPECT_EQ(ini.readString(QStringLiteral("été"), "K", ""), "1");
}

// The value holds an emoji, which takes two units, and ł, which Windows-1252 does not have, so
// reading the bytes in a wrong order or as single bytes cannot give the expected text.
TEST_F(IniFileTest, ReadsUtf16WithAByteOrderMark) {
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian);
        putFile(path, utf16(QStringLiteral("[Lists]\r\nName=Café 😀 ł\r\n[Next]\r\n"), bigEndian));
        IniFile ini(path);
        EXPECT_EQ(ini.readString("lists", "NAME", ""), QStringLiteral("Café 😀 ł"));
    }
}

TEST_F(IniFileTest, WritesBackInTheEncodingItWasReadIn) {
    // An added or changed line is written in Windows-1252 only if the file's non-ASCII lines are
    // all in that encoding, the line fits it, and its bytes would not pass for UTF-8. "Ã©" would
    // be C3 A9, which reads back as é, so it is stored as C3 83 C2 A9. A line that does not fit is
    // rewritten as a whole, name included. Files of plain ASCII or of both encodings get UTF-8.
    // Some literals are split before a "d" or "b", which would otherwise be read as part of the
    // hex escape.
    const WriteCase cases[] = {
        {"Windows-1252 file, a value that fits",
         "[S]\r\nA=Caf\xE9\r\n",
         {{"S", "B", "Cr\xC3\xA8me \xE2\x82\xAC"}},
         "[S]\r\nA=Caf\xE9\r\nB=Cr\xE8me \x80\r\n"},
        {"Windows-1252 file, a value that does not fit goes in UTF-8",
         "[S]\r\nA=Caf\xE9\r\n",
         {{"S", "B",
           "\xC5\x81\xC3\xB3"
           "d\xC5\xBA"}},
         "[S]\r\nA=Caf\xE9\r\nB=\xC5\x81\xC3\xB3"
         "d\xC5\xBA\r\n"},
        {"Windows-1252 line whose new value does not fit is rewritten in UTF-8",
         "[S]\r\nCaf\xE9=1\r\n",
         {{"S", "Caf\xC3\xA9", "\xC5\x82"}},
         "[S]\r\nCaf\xC3\xA9=\xC5\x82\r\n"},
        {"Windows-1252 bytes that would read as UTF-8 are written in UTF-8",
         "[S]\r\nA=\xE9\r\n",
         {{"S", "B", "\xC3\x83\xC2\xA9"}},
         "[S]\r\nA=\xE9\r\nB=\xC3\x83\xC2\xA9\r\n"},
        {"UTF-8 file",
         "[S]\r\nA=Caf\xC3\xA9\r\n",
         {{"S", "B", "\xC3\xA8"}},
         "[S]\r\nA=Caf\xC3\xA9\r\nB=\xC3\xA8\r\n"},
        {"ASCII file gets UTF-8", "[S]\r\nA=1\r\n", {{"S", "B", "\xC3\xA8"}}, "[S]\r\nA=1\r\nB=\xC3\xA8\r\n"},
        {"file of both gets UTF-8",
         "[S]\r\nA=\xE9\r\nB=\xC3\xA9\r\n",
         {{"S", "C", "\xC3\xA8"}},
         "[S]\r\nA=\xE9\r\nB=\xC3\xA9\r\nC=\xC3\xA8\r\n"},
        {"UTF-16 stays UTF-16",
         utf16(QStringLiteral("[S]\r\nA=1\r\n")),
         {{"S", "B", "\xC5\x82\xF0\x9F\x98\x80"}, {"T", "C", "2"}},
         utf16(QStringLiteral("[S]\r\nA=1\r\nB=ł😀\r\n[T]\r\nC=2\r\n"))},
        {"UTF-16 big-endian stays so",
         utf16(QStringLiteral("[S]\r\nA=1\r\n"), true),
         {{"S", "A", "\xC3\xA9"}},
         utf16(QStringLiteral("[S]\r\nA=é\r\n"), true)},
        {"lone surrogate written as U+FFFD",
         std::nullopt,
         {{"S", QString("k") + QChar(0xD800), QString("a") + QChar(0xDC00) + "b"}},
         "[S]\r\nk\xEF\xBF\xBD=a\xEF\xBF\xBD"
         "b\r\n"},
    };
    for (const auto& c : cases) {
        checkWrites(path, c);
        // checkWrites drops its own trace when it returns, so the case is named again for the
        // reads that follow.
        SCOPED_TRACE(c.name);
        IniFile again(path);
        for (const auto& w : c.writes) {
            // Only the value is mended for the comparison. The key goes in as it was written, lone
            // surrogate included, and must still find the line that holds U+FFFD in its place.
            EXPECT_EQ(again.readString(w.section, w.key, "<default>"), withoutLoneSurrogates(w.value));
        }
    }
}

// What a pass reads and writes back unchanged (a close with nothing changed)
// gives the file as it was, byte for byte.
TEST_F(IniFileTest, WritingWhatWasReadGivesTheSameBytes) {
    // Each file holds something that a rewrite could easily tidy away: blanks and quotes around
    // values, mixed line ends, a second byte-order mark, an odd last byte in UTF-16, repeated
    // keys. The value of 5000 characters is longer than a single read returns and still has to
    // come out at full length.
    const std::pair<const char*, QByteArray> files[] = {
        {"CR LF", "[Form]\r\nLeft=212\r\nTop=96\r\n[DiveLists]\r\nCount=0\r\nLast=0\r\n"},
        {"LF and no end at the end", "[S]\nA=1\nB=2"},
        {"lone CR", "[S]\rA=1\r\r"},
        {"blanks and quotes around values", "[S]\n A = 1 \nB=\"2\"\nC='3'\nD=\" 4 \"\nE=\t\n"},
        {"byte order mark", "\xEF\xBB\xBF[S]\r\nA=1\r\n"},
        {"two byte order marks", "\xEF\xBB\xBF\xEF\xBB\xBF[S]\r\nA=1\r\n[T]\r\nB=2\r\n"},
        {"Windows-1252", "[S]\r\nName=Caf\xE9\r\n"},
        {"UTF-8 and Windows-1252 lines", "[S]\r\nA=Caf\xE9\r\nB=Caf\xC3\xA9\r\n"},
        {"UTF-16", utf16(QStringLiteral("[S]\r\nA=Café 😀\r\n"))},
        {"UTF-16 big-endian of odd length", utf16(QStringLiteral("[S]\r\nA=1\r\n"), true) + "x"},
        {"UTF-16 with a lone surrogate", utf16(QStringLiteral("[S]\r\nA=") + QChar(0xDC00) + "\r\n")},
        {"keys before the first section, repeats, comments", "K=0\n; c\n[S]\nA=1\na=2\n[T]\nB=1\n[s]\nA=3\n"},
        {"quoted names", "[\"a]b\"]\n\"k=v\"=1\n\"\"\"q\"=2\n"},
        {"long value", "[S]\nA=" + QByteArray(5000, 'x') + "\n"},
        {"control characters in values", "[S]\nA = \"v\" " + QByteArray(3, '\0') + "s]\nB=\x01\x0B\x1A\n"},
    };
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        putFile(path, bytes);
        // The entries are taken from the same bytes by parsing them directly, because IniFile is
        // only asked here for keys whose names are known.
        const ini::TextBytes text = ini::fromFileBytes(bytes);
        const ini::Document read(text.text,
                                 text.form == ini::FileForm::Utf16LE || text.form == ini::FileForm::Utf16BE);
        const auto items = read.items();
        // With no entries nothing would be written, and the comparison at the end would hold
        // without showing anything.
        ASSERT_FALSE(items.empty());
        IniFile ini(path);
        for (const auto& item : items) ini.writeString(item.section, item.key, item.value);
        ASSERT_NO_THROW(ini.updateFile());
        // Compared inside EXPECT_TRUE, so a difference does not print the bytes of both files.
        EXPECT_TRUE(fileBytes(path) == bytes);
    }
}

// Lists the entries of file bytes without using the disk. The document gets decoded text and
// cannot tell where it came from, so it is told separately whether that was UTF-16.
std::vector<ini::Document::Item> itemsOf(const QByteArray& file) {
    const ini::TextBytes text = ini::fromFileBytes(file);
    return ini::Document(text.text,
                         text.form == ini::FileForm::Utf16LE || text.form == ini::FileForm::Utf16BE)
        .items();
}

// Found by the round-trip fuzzer: a write reads back as written, every key not
// written keeps its value, and a second identical pass changes no byte.
TEST_F(IniFileTest, RoundTripsFoundByFuzzing) {
    // Made from a QChar because a literal "\0" would end at once and give an empty string.
    const QString nul(QChar(0));
    const struct {
        const char* name;
        QByteArray file;
        Write write;
    } cases[] = {
        {"a name read as it stands because its quotes do not close, given a value that closes them",
         "[S]\n\"k=v\"\n",
         {"S", "\"k", " = \"v\" "}},
        {"the same with an empty value", "[S]\n\"k=v\"\n", {"S", "\"k", ""}},
        {"a new name that begins with a quote and holds an equals sign", "[S]\nK=1\n", {"S", "\"k==", "x"}},
        {"blanks inside the quotes of a name", "[q]\n\" k \"=1\n", {"q", "k", "2"}},
        {"a Windows-1252 name ending in control characters whose quotes do not close",
         "[q]\n\"k\xE9" + QByteArray(1, '\0') + " " + QByteArray(1, '\0') + "=1\n",
         {"q", "\"k\xC3\xA9" + nul + " " + nul, "\xE2\x82\xAC"}},
        {"a value in a file of both encodings", "[S]\nA=\xE9\nB=\xC3\xA9\n", {"S", "A", "\xC3\xA8"}},
    };
    // Names that open with a quote are the hard ones: a value such as ' = "v" ' put after "k could
    // close the name's quotes and turn the line into a different entry. The checks below would
    // then miss the written key, find another key changed, or count a wrong number of entries.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        putFile(path, c.file);
        const auto before = itemsOf(c.file);
        {
            IniFile ini(path);
            ini.writeString(c.write.section, c.write.key, c.write.value);
            ASSERT_NO_THROW(ini.updateFile());
        }
        const QByteArray once = fileBytes(path);
        IniFile again(path);
        EXPECT_EQ(again.readString(c.write.section, c.write.key, "<default>"), c.write.value);
        for (const auto& item : before) {
            // The key just written is left out, since its value is meant to change. sameName is
            // used instead of plain equality, so a spelling that the document takes for the same
            // name is not treated as another key.
            if (ini::Document::sameName(item.section, c.write.section) &&
                ini::Document::sameName(item.key, c.write.key))
                continue;
            EXPECT_EQ(again.readString(item.section, item.key, "<default>"), item.value)
                << item.key.toStdString();
        }
        const bool existed = std::any_of(before.begin(), before.end(), [&](const auto& item) {
            return ini::Document::sameName(item.section, c.write.section) &&
                   ini::Document::sameName(item.key, c.write.key);
        });
        // Replacing a value keeps the number of entries and a new key adds exactly one. This
        // catches a stray entry that the reads above would not ask for.
        EXPECT_EQ(itemsOf(once).size(), before.size() + (existed ? 0 : 1));
        // Writes the same value again through the object that has read the saved file. It must
        // find the value already there and leave the bytes alone, however the first save had to
        // quote it.
        again.writeString(c.write.section, c.write.key, c.write.value);
        ASSERT_NO_THROW(again.updateFile());
        EXPECT_TRUE(fileBytes(path) == once);
    }
}

// Pending writes answer reads at once, in other letter case too, and with the blanks of " new "
// intact. The file on disk keeps its old bytes until updateFile is called.
TEST_F(IniFileTest, ReadsItsOwnWritesBeforeTheUpdate) {
    putFile(path, "[S]\nK=old\n");
    IniFile ini(path);
    ini.writeString("S", "K", " new ");
    ini.writeString("T", "J", "added");
    EXPECT_EQ(ini.readString("s", "k", ""), " new ");
    EXPECT_EQ(ini.readString("T", "J", ""), "added");
    EXPECT_EQ(fileBytes(path), "[S]\nK=old\n");
}

// An update with nothing written must not create a file, and reading alone must not count as a
// change.
TEST_F(IniFileTest, NoWritesLeaveTheFileAlone) {
    IniFile(path).updateFile();
    EXPECT_FALSE(QFile::exists(path));
    putFile(path, "[S]\nK=1\n");
    IniFile ini(path);
    ini.readString("S", "K", "");
    ini.updateFile();
    EXPECT_EQ(fileBytes(path), "[S]\nK=1\n");
}

// The object stays usable after a save. The second update builds on the result of the first: K
// gets its new value in the same line and J joins the section, instead of the section being added
// again.
TEST_F(IniFileTest, SecondUpdateWritesTheLaterChanges) {
    IniFile ini(path);
    ini.writeString("S", "K", "1");
    ini.updateFile();
    ini.writeString("S", "K", "2");
    ini.writeString("S", "J", "3");
    ini.updateFile();
    EXPECT_EQ(fileBytes(path), "[S]\r\nK=2\r\nJ=3\r\n");
}

// Accepts only EIniFileException, with the file name exactly as the caller gave it. An exception
// of another type leaves this function and fails the test by itself.
void expectUpdateRefused(IniFile& ini) {
    try {
        ini.updateFile();
        // GoogleTest records the failure here without throwing by default, so the handler below is
        // not entered for it.
        ADD_FAILURE() << "no error";
    } catch (const EIniFileException& e) {
        EXPECT_EQ(e.message(), "Unable to write to " + ini.fileName());
    }
}

// Writes a change first because an update with no changes does not touch the file and would not
// fail. The change stays pending in the object, since the save is refused.
void expectWriteRefused(IniFile& ini) {
    ini.writeString("S", "K", "new");
    expectUpdateRefused(ini);
}

// Hidden and system entries are included so that a temporary file left by a failed save shows up
// whatever its name or kind. QDir sorts by name without regard to case, which fixes the order the
// tests expect.
QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

TEST_F(IniFileTest, TargetThatIsAFolderOrUnderAFile) {
    // Both fail for root too.
    QDir(dir.path()).mkdir("Tarnholt.Ini");
    {
        // A folder of that name reads as a file that is not there, but a save must refuse it and
        // leave it in place.
        IniFile ini(path);
        EXPECT_EQ(ini.readString("S", "K", "default"), "default");
        expectWriteRefused(ini);
        EXPECT_TRUE(QFileInfo(path).isDir());
    }
    // Once the name is free, the next pass writes.
    QDir(dir.path()).rmdir("Tarnholt.Ini");
    IniFile next(path);
    next.writeString("S", "K", "new");
    ASSERT_NO_THROW(next.updateFile());
    EXPECT_EQ(fileBytes(path), "[S]\r\nK=new\r\n");
    putFile(dir.filePath("plain"), "not a folder");
    // The parent is a plain file, so nothing can exist or be created under this path. Reads still
    // give their defaults, and only the save reports an error.
    IniFile under(dir.filePath("plain/Tarnholt.Ini"));
    EXPECT_EQ(under.readInteger("S", "K", 3), 3);
    expectWriteRefused(under);
    EXPECT_EQ(fileBytes(dir.filePath("plain")), "not a folder");
    // Tarnholt.Ini and plain, so neither refused save left anything beside them.
    EXPECT_EQ(entries(dir.path()).size(), 2);
}

TEST_F(IniFileTest, LockedFileOrFolderLeftUnchanged) {
    // Root is not held back by permission bits, so the refusals expected below would not happen.
    RUN_AS_ORDINARY_USER();
    struct Case {
        const char* name;
        mode_t file;
        mode_t folder;
    };
    // In a folder that can be written, renaming a new file over a read-only one would succeed, as
    // a rename needs rights on the folder and not on the file. The save therefore has to look at
    // the rights of the file itself and refuse.
    const Case cases[] = {{"read-only file", 0444, 0755},
                          {"read-only file in a read-only folder", 0444, 0555},
                          {"unreadable file", 0000, 0755},
                          {"write-only file", 0200, 0755}};
    const QByteArray before = "[S]\nK=old\n";
    const QByteArray file = QFile::encodeName(path);
    const QByteArray folder = QFile::encodeName(dir.path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        putFile(path, before);
        ASSERT_EQ(chmod(file.constData(), c.file), 0);
        ASSERT_EQ(chmod(folder.constData(), c.folder), 0);
        IniFile ini(path);
        // 0400 is the owner's read bit: the two files that have it give their value, the other two
        // read as if they were not there.
        EXPECT_EQ(ini.readString("S", "K", "default"), (c.file & 0400) ? "old" : "default");
        expectWriteRefused(ini);
        // Both modes are opened up again before the checks, because fileBytes needs to read the
        // file and the next round's putFile needs to write it.
        chmod(folder.constData(), 0755);
        chmod(file.constData(), 0644);
        EXPECT_EQ(fileBytes(path), before);
        EXPECT_EQ(entries(dir.path()), QStringList{"Tarnholt.Ini"});
    }
}

// Setting error 0 for a step disarms it. This is needed because a fault waits until its step is
// reached: if a save stops earlier, the fault would go off in the next one. The loop relies on
// Truncate having the highest number among the steps.
void clearSaveFaults() {
    for (int step = 0; step <= int(SaveStep::Truncate); ++step) failSaveStepOnce(SaveStep(step), 0);
}

// Tells how a file was saved: writing in place keeps the inode, while renaming a temporary file
// over the old one brings a new inode. The struct is zeroed first, so a file that cannot be found
// gives 0.
ino_t inode(const QString& file) {
    struct stat info {};
    stat(QFile::encodeName(file).constData(), &info);
    return info.st_ino;
}

// The old program wrote into the file itself, so a writable file in a folder
// that takes no new file is still saved: in place, with the old bytes put back
// when that fails part way.
TEST_F(IniFileTest, WritableFileInAReadOnlyFolderIsWrittenInPlace) {
    RUN_AS_ORDINARY_USER();
    const QByteArray folder = QFile::encodeName(dir.path());
    // 0555 allows listing and entering the folder but not creating, renaming or removing in it, so
    // no temporary file can be made.
    ASSERT_EQ(chmod(folder.constData(), 0555), 0);
    {
        IniFile none(path);
        expectWriteRefused(none);  // no file, and none can be made
    }
    // Opened only long enough for putFile to create the file, then closed again for the saves
    // below.
    chmod(folder.constData(), 0755);
    const QByteArray before = "[S]\nK=old\nOther=kept\n";
    putFile(path, before);
    const ino_t original = inode(path);
    ASSERT_EQ(chmod(folder.constData(), 0555), 0);
    {
        IniFile ini(path);
        ini.writeString("S", "K", "new");
        EXPECT_NO_THROW(ini.updateFile());
    }
    const QByteArray written = "[S]\nK=new\nOther=kept\n";
    EXPECT_EQ(fileBytes(path), written);
    // The same inode shows that the new bytes went into the file itself.
    EXPECT_EQ(inode(path), original);
    // Shorter, then longer than before.
    for (const QString& value : {QString("n"), QString(20000, u'v')}) {
        // No fault is needed for creating the temporary file, as the folder already prevents that.
        // Rename is left out because it has no part in writing in place.
        for (const SaveStep step : {SaveStep::Write, SaveStep::Truncate, SaveStep::Sync, SaveStep::Close}) {
            SCOPED_TRACE(int(step));
            // A new object for each round, reading the file as it was put back, so no change from
            // a failed round is carried along.
            IniFile ini(path);
            ini.writeString("S", "K", value);
            failSaveStepOnce(step, ENOSPC);
            expectUpdateRefused(ini);
            EXPECT_EQ(fileBytes(path), written);
            clearSaveFaults();
        }
    }
    EXPECT_EQ(entries(dir.path()), QStringList{"Tarnholt.Ini"});
    // Without write permission the temporary folder could not delete its contents at the end of
    // the test.
    chmod(folder.constData(), 0755);
}

// All the steps are armed together before one save. Failing CreateTemporary is not the end of a
// save: it sends it down the in-place way, where the second step then fails.
struct FaultCase {
    const char* name;
    std::vector<SaveStep> steps;
};

// Each step of a save can fail (a full disk shows at a write, a sync or a close);
// every failure leaves the old file byte for byte with nothing beside it, and the
// next save writes everything.
TEST_F(IniFileTest, FailureAtAnyStepOfASaveLeavesTheOldFile) {
    // The first four cases fail while a temporary file is being written or put in place, so the
    // old file has not been touched yet. In the others the file itself is being overwritten, and
    // its old bytes must be put back.
    const FaultCase cases[] = {
        {"write, after half the bytes", {SaveStep::Write}},
        {"sync", {SaveStep::Sync}},
        {"close", {SaveStep::Close}},
        {"rename", {SaveStep::Rename}},
        {"in place: open", {SaveStep::CreateTemporary, SaveStep::OpenInPlace}},
        {"in place: reading the old bytes", {SaveStep::CreateTemporary, SaveStep::ReadInPlace}},
        {"in place: write, after half the bytes", {SaveStep::CreateTemporary, SaveStep::Write}},
        {"in place: truncate", {SaveStep::CreateTemporary, SaveStep::Truncate}},
        {"in place: sync", {SaveStep::CreateTemporary, SaveStep::Sync}},
        {"in place: close", {SaveStep::CreateTemporary, SaveStep::Close}},
    };
    const QByteArray before = "; kept\n[S]\nK=old\nOther=kept\n";
    for (const auto& c : cases) {
        for (const QString& value : {QString("n"), QString(100000, u'v')}) {
            SCOPED_TRACE(std::string(c.name) + (value.size() > 1 ? ", longer" : ", shorter"));
            putFile(path, before);
            IniFile ini(path);
            ini.writeString("S", "K", value);
            for (const SaveStep step : c.steps) failSaveStepOnce(step, ENOSPC);
            expectUpdateRefused(ini);
            EXPECT_TRUE(fileBytes(path) == before);
            EXPECT_EQ(entries(dir.path()), QStringList{"Tarnholt.Ini"});
            clearSaveFaults();
            // Uses the same object again: a failed save has to keep its pending changes, or this
            // second update would have nothing to write.
            ASSERT_NO_THROW(ini.updateFile());
            EXPECT_TRUE(fileBytes(path) == "; kept\n[S]\nK=" + value.toUtf8() + "\nOther=kept\n");
        }
        // The same faults when there is no file yet: the folder must stay empty, without a
        // half-written file or a temporary one.
        SCOPED_TRACE(std::string(c.name) + ", new file");
        QFile::remove(path);
        IniFile fresh(path);
        fresh.writeString("S", "K", "v");
        for (const SaveStep step : c.steps) failSaveStepOnce(step, EIO);
        expectUpdateRefused(fresh);
        EXPECT_TRUE(entries(dir.path()).isEmpty());
        clearSaveFaults();
    }
}

// Even in a folder that takes new files, failing to make the temporary file is not reported. The
// save goes on in place, as the unchanged inode shows.
TEST_F(IniFileTest, NoTemporaryFileMeansWritingInPlace) {
    putFile(path, "[S]\nK=old\n");
    const ino_t original = inode(path);
    IniFile ini(path);
    ini.writeString("S", "K", "new");
    failSaveStepOnce(SaveStep::CreateTemporary, EACCES);
    ASSERT_NO_THROW(ini.updateFile());
    EXPECT_EQ(fileBytes(path), "[S]\nK=new\n");
    EXPECT_EQ(inode(path), original);
}

// A save keeps the file's permission bits and writes through a symbolic link.
TEST_F(IniFileTest, SaveKeepsPermissionsAndLinks) {
    const mode_t modes[] = {0600, 0640, 0664, 0604};
    // The mask is fixed so the result does not depend on the environment. It also makes the check
    // stricter: a new file created with 0664 under this mask gets 0644, so the save has to set the
    // mode itself.
    const mode_t mask = umask(022);
    for (const mode_t mode : modes) {
        SCOPED_TRACE(mode);
        putFile(path, "[S]\nK=old\n");
        ASSERT_EQ(chmod(QFile::encodeName(path).constData(), mode), 0);
        IniFile ini(path);
        ini.writeString("S", "K", "new");
        ASSERT_NO_THROW(ini.updateFile());
        struct stat info {};
        stat(QFile::encodeName(path).constData(), &info);
        // 07777 keeps the permission bits with set-user-ID, set-group-ID and sticky, and drops the
        // file type that st_mode also holds.
        EXPECT_EQ(info.st_mode & 07777, mode);
    }
    // The mask belongs to the whole process, so the old one goes back before anything else is
    // created.
    umask(mask);
    if (runningAsRoot()) {
        // Root may replace a read-only file; it stays read-only.
        ASSERT_EQ(chmod(QFile::encodeName(path).constData(), 0444), 0);
        IniFile ini(path);
        ini.writeString("S", "K", "root");
        ASSERT_NO_THROW(ini.updateFile());
        struct stat info {};
        stat(QFile::encodeName(path).constData(), &info);
        EXPECT_EQ(info.st_mode & 07777, 0444u);
        EXPECT_EQ(fileBytes(path), "[S]\nK=root\n");
    }

    QDir(dir.path()).mkdir("real");
    // The links run from path over real/relative.ini to target.ini. The second is relative and has
    // to be resolved from the folder it lies in, not from the folder of path or the current one.
    const QString target = dir.filePath("real/target.ini");
    putFile(target, "[S]\nK=old\n");
    ASSERT_TRUE(QFile::link("target.ini", dir.filePath("real/relative.ini")));
    QFile::remove(path);
    ASSERT_TRUE(QFile::link(dir.filePath("real/relative.ini"), path));  // a link to a link
    IniFile ini(path);
    EXPECT_EQ(ini.readString("S", "K", ""), "old");
    ini.writeString("S", "K", "linked");
    ASSERT_NO_THROW(ini.updateFile());
    // Renaming over path or over the link in the middle would turn it into a plain file and leave
    // the target with its old text. Both must still be links after the save.
    EXPECT_TRUE(QFileInfo(path).isSymLink());
    EXPECT_TRUE(QFileInfo(dir.filePath("real/relative.ini")).isSymLink());
    EXPECT_EQ(fileBytes(target), "[S]\nK=linked\n");
    EXPECT_EQ(entries(dir.filePath("real")), (QStringList{"relative.ini", "target.ini"}));
}

struct FullDiskCase {
    const char* name;
    // Bytes left over once the INI file is there and a filler has taken the rest.
    qint64 free;
    int size;  // of the file, before and after
};

// A real file system that fills up: the failure comes at a write that the
// kernel cuts short or refuses, after the temporary file was made.
TEST(IniFileOnAFullDisk, FailedSaveKeepsTheOldFileAndALaterOneSucceeds) {
    // In the second case the new file of 7700 bytes is as long as the old one, but only 4096 bytes
    // are free, so a write gets part of the way and then fails. In the first case there is no room
    // for even one byte.
    const FullDiskCase cases[] = {{"no space at all", 0, 265}, {"4 KB free, 7.7 KB file", 4096, 7700}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A small file system of its own, so filling it harms nothing else. Mounting one may not
        // be possible, and the test is then skipped with the reason.
        ScopedTmpfs disk(64 * 1024);
        if (!disk.whyNot().isEmpty())
            GTEST_SKIP() << "no small file system to fill: " << disk.whyNot().toStdString();
        const QString path = disk.file("Tarnholt.Ini");
        const QByteArray head = "[DiveLists]\r\nName1=";
        // The head has 19 bytes and the line end 2, so a size of 265 leaves 244 letters for the
        // value. The new value has the same length, so the file neither grows nor shrinks.
        const QByteArray before = head + QByteArray(c.size - head.size() - 2, 'o') + "\r\n";
        const QString after(c.size - head.size() - 2, u'n');
        putFile(path, before);
        // Comes after the INI file has been written, so the room that is left is what a save has
        // for its copy.
        ASSERT_TRUE(fillFileSystem(disk.path(), c.free));
        IniFile ini(path);
        ini.writeString("DiveLists", "Name1", after);
        expectUpdateRefused(ini);
        EXPECT_TRUE(fileBytes(path) == before);
        EXPECT_EQ(entries(disk.path()), (QStringList{"filler", "Tarnholt.Ini"}));
        // Once the user has made room, the next save writes everything.
        ASSERT_TRUE(QFile::remove(disk.file("filler")));
        // The object still holds its change from the refused save, so nothing has to be written to
        // it again.
        ASSERT_NO_THROW(ini.updateFile());
        EXPECT_TRUE(fileBytes(path) == head + after.toLatin1() + "\r\n");
    }
}

// The file grows over the size limit midway, as on a disk that fills up.
TEST_F(IniFileTest, FailedWriteMidwayLeavesTheOriginal) {
    const QByteArray before = "[S]\nK=old\nOther=kept\n";
    putFile(path, before);
    IniFile ini(path);
    // 1 << 20 is 1048576 characters, far above the limit of 65536 bytes set below, so the write is
    // stopped after it has begun.
    ini.writeString("S", "K", QString(1 << 20, u'v'));
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // Going over the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write fails with an error that the save can handle.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered. The hard limit stays, so an ordinary user may raise the soft
    // one again afterwards.
    rlimit small = saved;
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool thrown = false;
    // The outcome is only noted here and judged after the limit and the signal handler are back,
    // because both apply to everything else the process does.
    try {
        ini.updateFile();
    } catch (const EIniFileException&) {
        thrown = true;
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_TRUE(thrown);
    EXPECT_EQ(fileBytes(path), before);
    EXPECT_EQ(entries(dir.path()), QStringList{"Tarnholt.Ini"});
}

// Opening a pipe for reading waits until someone writes to it, so a reader that does not look at
// the kind of file first would hang here. The save must not replace the pipe with a plain file
// either.
TEST_F(IniFileTest, PipeNamedLikeTheFileIsNotRead) {
    ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0644), 0);
    IniFile ini(path);
    EXPECT_EQ(ini.readString("S", "K", "default"), "default");
    expectWriteRefused(ini);
    EXPECT_FALSE(QFileInfo(path).isFile());
}

TEST_F(IniFileTest, HugeFileIsNeitherReadNorOverwritten) {
    // 100 MB is over the limit. The entry at the start is valid, so a default below shows that the
    // file was not read at all.
    const qint64 size = 100ll * 1024 * 1024;
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.write("[S]\nK=1\n"));
        ASSERT_TRUE(file.resize(size));  // sparse, so cheap
    }
    IniFile ini(path);
    EXPECT_TRUE(ini.tooLarge());
    EXPECT_EQ(ini.readString("S", "K", "default"), "default");
    // A file that was not read must not be saved over, as everything in it but the new key would
    // be lost.
    expectWriteRefused(ini);
    EXPECT_EQ(QFileInfo(path).size(), size);
    // Just below the limit it is read.
    ASSERT_TRUE(QFile::resize(path, IniFile::kMaxFileSize));
    // Shortened to exactly the limit, the file keeps its first lines, followed by zero bytes. K
    // must still be found, so the limit itself is allowed and the zeros do no harm.
    IniFile within(path);
    EXPECT_FALSE(within.tooLarge());
    EXPECT_EQ(within.readString("S", "K", "default"), "1");
}

// Only the file's size limits what is read: every section and key is found and kept.
TEST_F(IniFileTest, ManySectionsAndKeysAreAllRead) {
    // Builds 100002 sections with one key each, then one section with 2000001 keys, so that both
    // the search for a section and the search for a key deal with large numbers.
    QByteArray text;
    for (int n = 1; n <= 100002; ++n)
        text += "[S" + QByteArray::number(n) + "]\nK=" + QByteArray::number(n) + "\n";
    text += "[Keys]\n";
    for (int n = 1; n <= 2000001; ++n)
        text += "K" + QByteArray::number(n) + "=" + QByteArray::number(n) + "\n";
    putFile(path, text);
    IniFile ini(path);
    EXPECT_EQ(ini.readString("S1", "K", "default"), "1");
    EXPECT_EQ(ini.readString("S100002", "K", "default"), "100002");
    EXPECT_EQ(ini.readString("Keys", "K2000001", "default"), "2000001");
    // Backwards, so that each is found by its hash; among so many, some hash alike.
    for (int n = 2000001; n >= 1; --n) {
        // Asked for in lower case while the file has capitals, so each lookup has to fold the name
        // as well as find it.
        const QString number = QString::number(n);
        ASSERT_EQ(ini.readString("keys", "k" + number, ""), number);
    }
    ini.writeString("S100002", "K", "new");
    ini.writeString("Keys", "K2000002", "added");
    ASSERT_NO_THROW(ini.updateFile());
    // Keys is the last section in the file, so the new key ends up at the very end.
    QByteArray expected = text + "K2000002=added\n";
    // The header is part of the text to replace, which ties the change to the one section that was
    // written.
    expected.replace("[S100002]\nK=100002\n", "[S100002]\nK=new\n");
    EXPECT_TRUE(fileBytes(path) == expected);
}

TEST_F(IniFileTest, BinaryGarbageNeverBreaksReadingOrWriting) {
    // The seed is fixed, so a round that fails will fail again with the same bytes.
    QRandomGenerator random(20240611);
    // The array holds a NUL of its own, so its length cannot be taken as that of a C string.
    // sizeof counts that NUL and the closing one, and the - 1 below leaves out only the closing
    // one.
    const char alphabet[] = "[]=;\"\r\n\t \0\x1A\xC3\xA9\xFFKS";
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        QByteArray garbage(20000, '\0');
        for (char& b : garbage) {
            // About half the bytes come from the small alphabet, so brackets, equals signs, quotes
            // and line ends are frequent enough to form headers and entries. Evenly random bytes
            // would seldom do so.
            b = random.bounded(2) ? char(random.bounded(256))
                                  : alphabet[random.bounded(int(sizeof alphabet) - 1)];
        }
        putFile(path, garbage);
        {
            IniFile ini(path);
            ini.readString("S", "K", "");
            ini.readInteger("K", "S", 0);
            ini.writeString("Written", "Key", "value");
            ASSERT_NO_THROW(ini.updateFile());
        }
        // Whatever the garbage looks like, even if it ends inside an open line, the added section
        // must begin on a line of its own to be found again.
        EXPECT_EQ(IniFile(path).readString("Written", "Key", ""), "value");
    }
}

TEST_F(IniFileTest, LargeFileWithLongLines) {
    QByteArray big;
    // A little more than the final size: the filler stops at the first length of 50 MB or more and
    // overshoots by less than one 40-byte line, so the buffer is not moved while it grows.
    big.reserve(52 * 1024 * 1024);
    big += "[Junk]\n";
    big += QByteArray(20 * 1024 * 1024, 'x');  // one line of 20 MB without "="
    big += "\nLong=" + QByteArray(10 * 1024 * 1024, 'y') + "\n";
    while (big.size() < 50 * 1024 * 1024) big += "Filler=0123456789abcdef0123456789abcdef\n";
    big += "[S]\nK=found\n";
    putFile(path, big);
    IniFile ini(path);
    EXPECT_EQ(ini.readString("S", "K", ""), "found");
    // The read is cut at 2047 characters, while the comparison at the end needs all 10 MB of the
    // value to be still in the file.
    EXPECT_EQ(ini.readString("Junk", "Long", ""), QString(2047, u'y'));
    ini.writeString("S", "K", "changed");
    ASSERT_NO_THROW(ini.updateFile());
    QByteArray expected = big;
    // "K=found" occurs once in the text, so this changes just the written line.
    expected.replace("K=found", "K=changed");
    EXPECT_EQ(fileBytes(path), expected);
}

// Keys written in one pass, from a table.
class KeyTable : public ini::KeyWrites {
public:
    // Copies the pairs. Their order is the order of writing, so new keys go into the section in
    // this order.
    KeyTable(std::initializer_list<std::pair<QString, QString>> keys) : keys_(keys) {}
    qsizetype size() const override { return qsizetype(keys_.size()); }
    void key(qsizetype i, QString& out) const override { out = keys_[size_t(i)].first; }
    // Returns a view into the table, so the buffer offered for values that must be built first is
    // not used. The view is good for as long as the table lives.
    QStringView value(qsizetype i, QString&) const override { return keys_[size_t(i)].second; }
    // The name comes in already folded, so the table's own names are folded before they are
    // compared; comparing them as stored would miss "Name1" for "name1". A linear search is enough
    // for a few keys, and -1 means the name is not in the table.
    qsizetype indexOf(QStringView folded) const override {
        for (size_t i = 0; i < keys_.size(); ++i)
            if (ini::NameView::ofText(keys_[i].first).folded() == folded) return qsizetype(i);
        return -1;
    }

private:
    std::vector<std::pair<QString, QString>> keys_;
};

// The bytes of a section written in one pass are those of the same writes one
// by one, whatever the file around it holds, and later writes elsewhere agree too.
TEST_F(IniFileTest, SectionWrittenInOnePassAsKeyByKey) {
    const struct {
        const char* name;
        QByteArray file;
        KeyTable keys;
    } cases[] = {
        {"names in other letter case, keys in another order",
         "[divelists]\r\nNAME1=a\r\ncount=1\r\n",
         {{"Count", "2"}, {"Last", "0"}, {"Name1", "b"}, {"Name2", "c"}}},
        {"long s and Kelvin sign fold to s and k",
         "[S]\r\nLa\xC5\xBFt=1\r\n\xE2\x84\xAA=2\r\n",
         {{"Last", "3"}, {"k", "4"}}},
        {"repeated keys: the first counts", "[S]\nK=1\nK=2\nk=3\n", {{"K", "4"}, {"J", "5"}}},
        {"repeated section and keys before the first",
         "K=0\n[S]\nK=1\n[T]\nX=1\n[s]\nK=9\nJ=2\n",
         {{"K", "5"}, {"J", "6"}}},
        {"comments, blank lines and no entries after the last key",
         "[S]\nK=1\n; note\n\nnot a key\n[bad\n[T]\nX=1\n",
         {{"J", "2"}, {"K", "1"}}},
        {"last line without its end", "[S]\nK=1", {{"J", "2"}, {"K", "3"}}},
        {"header at the end without its end", "[A]\nX=1\n[S]", {{"K", "1"}}},
        {"empty section before another", "[S]\r\n[T]\r\nX=1\r\n", {{"K", "1"}, {"L", ""}}},
        {"section missing", "[A]\r\nX=1\r\n", {{"K", "1"}, {"L", ""}}},
        {"empty file", "", {{"K", "1"}}},
        {"quoted names, quotes and blanks around values",
         "[S]\n\"K=1\"=x\n K2 = ' y ' \n\"\"\"q\"=2\n\"open=3\n",
         {{"K=1", "z"}, {"K2", " y "}, {"\"q", "'2'"}, {"\"open", "4\""}, {"[new", " padded "}}},
        {"values with line breaks and control characters",
         "[S]\nA=1\n",
         {{"A", "a\nb\rc"}, {"B", QString(QChar(0x2028)) + "d\x01"}}},
        {"what was read, written back unchanged",
         "[S]\n K = 1 \nJ='2'\nL=\"\"\n",
         {{"K", "1"}, {"J", "2"}, {"L", ""}}},
        {"Windows-1252",
         "[S]\r\nK=caf\xE9\r\n",
         {{"K", QStringLiteral("th\u00e9")},
          {"J", QStringLiteral("\u20ac")},
          {"L", QStringLiteral("\u4e2d")}}},
        {"UTF-8 and Windows-1252 lines",
         "[S]\r\nA=Caf\xE9\r\nB=Caf\xC3\xA9\r\n",
         {{"A", QStringLiteral("x\u00e9")},
          {"B", QStringLiteral("y\u00e9")},
          {"C", QStringLiteral("\u00e9")}}},
        {"UTF-16 with a lone surrogate",
         utf16(QStringLiteral("[S]\r\nA=") + QChar(0xDC00) + "\r\n"),
         {{"A", QString(QChar(0xD800))}, {"B", QStringLiteral("\U0001F600")}}},
        {"byte order mark", "\xEF\xBB\xBF[S]\r\nA=1\r\n", {{"A", "2"}, {"B", QStringLiteral("\u00e9")}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The table is turned into single writes for the first run, whose result is the model for
        // the second. No expected bytes are listed, as the test is about both ways agreeing.
        std::vector<Write> writes;
        for (qsizetype i = 0; i < c.keys.size(); ++i) {
            QString key;
            QString buffer;
            c.keys.key(i, key);
            // toString copies the characters, so the write no longer depends on the buffer, which
            // ends with this round of the loop.
            writes.push_back({"S", key, c.keys.value(i, buffer).toString()});
        }
        // Changes made around the section: one to T before it and two after it, one of them in a
        // new section. The bulk write has to fit in with pending changes and leave the document
        // ready for further ones.
        const std::vector<Write> before = {{"T", "X", "before"}};
        const std::vector<Write> after = {{"A", "X", "after"}, {"After", "K", "1"}};
        putFile(path, c.file);
        {
            IniFile ini(path);
            writeAll(ini, before);
            writeAll(ini, writes);
            writeAll(ini, after);
            ASSERT_NO_THROW(ini.updateFile());
        }
        const QByteArray keyByKey = fileBytes(path);
        // Puts the first file back, so both runs start from the same bytes.
        putFile(path, c.file);
        {
            IniFile ini(path);
            writeAll(ini, before);
            ini.writeSection("S", c.keys);
            writeAll(ini, after);
            // Once a section has been written in one pass, a single write into it is refused,
            // under the name in other letter case too. The save after this must still match, so
            // the refused write may leave no trace.
            EXPECT_THROW(ini.writeString("s", "K", "again"), std::logic_error);
            ASSERT_NO_THROW(ini.updateFile());
        }
        EXPECT_TRUE(fileBytes(path) == keyByKey) << fileBytes(path).toStdString() << "\n----\n"
                                                 << keyByKey.toStdString();
    }
}

// What a pass over a section shows: every key line once it counts, names folded,
// values as single reads give them.
TEST_F(IniFileTest, SectionReadInOnePassAsSingleReads) {
    using Keys = std::vector<std::pair<QString, QString>>;
    const struct {
        const char* name;
        QByteArray file;
        Keys expected;  // the first of each name
    } cases[] = {
        {"names folded, values trimmed and unquoted",
         "[S]\r\nNAME1 = 'a b' \r\nDive1-2=\"\"\r\n\"Q=1\"=x\r\n",
         {{"name1", "a b"}, {"dive1-2", ""}, {"q=1", "x"}}},
        {"long s and Kelvin sign", "[S]\nLa\xC5\xBFt=1\n\xE2\x84\xAA=2\n", {{"last", "1"}, {"k", "2"}}},
        {"keys before the first section and in a repeated one",
         "K=0\n[S]\nK=1\n[T]\nX=1\n[s]\nJ=2\n",
         {{"k", "1"}}},
        {"the first of a name counts", "[S]\nK=1\nk=2\nJ=3\n", {{"k", "1"}, {"j", "3"}}},
        {"values cut at 2047 characters",
         "[S]\nK=" + QByteArray(3000, 'x') + "\n",
         {{"k", QString(2047, u'x')}}},
        {"each line in its own encoding",
         "[S]\nA=caf\xE9\nB=caf\xC3\xA9\n",
         {{"a", QStringLiteral("caf\u00e9")}, {"b", QStringLiteral("caf\u00e9")}}},
        {"no such section", "[T]\nK=1\n", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        putFile(path, c.file);
        IniFile ini(path);
        Keys shown;
        // The section may show the same name more than once, so only the first is kept, which is
        // the one a single read would return. Name and value come as views and are copied, so
        // nothing depends on how long they last. For a section that is not there nothing is
        // collected.
        ini.readSection("s", [&](QStringView name, QStringView value) {
            for (const auto& seen : shown)
                if (seen.first == name) return;
            shown.emplace_back(name.toString(), value.toString());
        });
        EXPECT_EQ(shown, c.expected);
        // Reads each key again by the folded name that was shown, which ties both ways of reading
        // together: the same name must be found and give the same value.
        for (const auto& [name, value] : shown) EXPECT_EQ(ini.readString("S", name, "<default>"), value);
    }
}

// Adds the bytes allocated from the heap and those in blocks that malloc maps separately. Large
// blocks, such as the text of a big file, are in the second number, so the first alone would miss
// them.
qsizetype heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return qsizetype(info.uordblks + info.hblkhd);
}

// Millions of lines that are no entries, or repeat one, are kept as the text read
// (two bytes a character), not line by line.
TEST_F(IniFileTest, FloodsOfLinesThatAreNoEntries) {
    struct Flood {
        const char* name;
        QByteArray line;
        bool newKeyLast;  // the flood holds the section's last key line
    };
    const Flood floods[] = {{"blank lines", "\n", false},
                            {"comments", ";\n", false},
                            {"repeated key", "K=1\n", true},
                            {"repeated section", "[S]\n", false}};
    const qsizetype size = 4 * 1024 * 1024;
    for (const auto& f : floods) {
        SCOPED_TRACE(f.name);
        // Repeated up to 4 MiB: 4194304 blank lines, or 1048576 lines of "K=1". The division comes
        // out even for all four kinds.
        const QByteArray flood = f.line.repeated(size / f.line.size());
        putFile(path, "[S]\nK=0\n" + flood);
        IniFile ini(path);
        // Taken right before the first read, so the flood built by the test is not counted, only
        // what the object holds on to from here.
        const qsizetype before = heapInUse();
        EXPECT_EQ(ini.readString("S", "K", ""), "0");
        // As UTF-16 the 4 MiB of text takes 8 MiB, and the bound of 12 MiB leaves 4 MiB for the
        // rest. A record of only 8 bytes for each blank line would add 32 MiB and go over it.
        EXPECT_LT(heapInUse() - before, 3 * size);
        ini.writeString("S", "K", "2");
        ini.writeString("S", "J", "3");
        ASSERT_NO_THROW(ini.updateFile());
        // The new key goes after the last key line of the first S section. With repeated K lines
        // that line is the end of the flood. Blank lines and comments are not key lines, and
        // repeated headers start sections of their own, so there J comes right after K.
        const QByteArray expected = f.newKeyLast ? "[S]\nK=2\n" + flood + "J=3\n" : "[S]\nK=2\nJ=3\n" + flood;
        EXPECT_TRUE(fileBytes(path) == expected);
    }
}

}  // namespace
