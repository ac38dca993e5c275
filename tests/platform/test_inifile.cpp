#include "platform/errors.h"
#include "platform/inifile.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <csignal>
#include <malloc.h>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace platform;

namespace {

void putFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return "<unreadable>";
    return file.readAll();
}

QByteArray crlf(const QByteArray& lfText) {
    QByteArray out;
    out.reserve(lfText.size() * 2);
    for (const char c : lfText) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

struct Write {
    QString section;
    QString key;
    QString value;
};

// Writes in the order given, as one pass does.
void writeAll(IniFile& ini, const std::vector<Write>& writes) {
    for (const auto& w : writes) ini.writeString(w.section, w.key, w.value);
}

class IniFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path = dir.filePath("Tarnholt.Ini");
};

struct ReadCase {
    const char* name;
    QByteArray file;
    const char* section;
    const char* key;
    const char* expected;  // the default is "<default>"
};

TEST_F(IniFileTest, ReadsByTheOldRules) {
    const ReadCase cases[] = {
        {"plain", "[Form]\nLeft=212\n", "Form", "Left", "212"},
        {"section name in other case", "[fORM]\nLeft=1\n", "Form", "Left", "1"},
        {"key name in other case", "[Form]\nlEFT=1\n", "Form", "Left", "1"},
        {"non-ASCII names in other case", "[\xC3\x84rger]\n\xC3\xA4pfel=1\n", "\xC3\xA4rger", "\xC3\x84PFEL", "1"},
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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        putFile(path, c.file);
        IniFile ini(path);
        EXPECT_EQ(ini.readString(QString::fromUtf8(c.section), QString::fromUtf8(c.key), "<default>"),
                  QString::fromUtf8(c.expected));
    }
    // A NUL in the middle: the value goes on after it.
    putFile(path, QByteArray("[S]\nK=a\0b\n", 10));
    EXPECT_EQ(IniFile(path).readString("S", "K", ""), QString(QStringLiteral("a")) + QChar(0) + u'b');
}

TEST_F(IniFileTest, ValuesAreCutAt2047Characters) {
    const std::pair<int, int> lengths[] = {{2046, 2046}, {2047, 2047}, {2048, 2047}, {100000, 2047}};
    for (const auto& [stored, read] : lengths) {
        SCOPED_TRACE(stored);
        putFile(path, "[S]\nK=" + QByteArray(stored, 'v') + "\nJ=after\n");
        IniFile ini(path);
        EXPECT_EQ(ini.readString("S", "K", ""), QString(read, u'v'));
        EXPECT_EQ(ini.readString("S", "J", ""), "after");
    }
    // The cut never splits a character made of two UTF-16 units.
    putFile(path, "[S]\nK=" + QByteArray(2046, 'v') + "\xF0\x9F\x98\x80\n");
    EXPECT_EQ(IniFile(path).readString("S", "K", ""), QString(2046, u'v'));
}

TEST_F(IniFileTest, MissingFileGivesDefaults) {
    IniFile ini(dir.filePath("none.ini"));
    EXPECT_EQ(ini.readString("S", "K", "???"), "???");
    EXPECT_EQ(ini.readInteger("S", "K", -4), -4);
}

struct IntegerCase {
    const char* stored;  // nullptr: no key
    qint32 expected;     // the default is 7
};

TEST_F(IniFileTest, ReadsIntegersByTheWholeNumberRule) {
    const IntegerCase cases[] = {
        {"212", 212},         {"0x64", 100},        {"0X64", 100},        {"$64", 100},
        {"x64", 100},         {"X64", 100},         {"$ff", 255},         {"12a", 7},
        {"", 7},              {nullptr, 7},         {"\" -5\"", -5},      {"-5", -5},
        {"+12", 12},          {"007", 7},           {"0012", 12},         {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},           {"2147483648", 7},    {"-2147483649", 7},
        {"$FFFFFFFF", -1},    {"0x80000000", -2147483647 - 1},            {"$100000000", 7},
        {"$000000001", 1},    {"$", 7},             {"0x", 7},            {"1 2", 7},
        {"--1", 7},           {"1.0", 7},           {"\"12 \"", 7},       {"\"\"", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "<no key>");
        putFile(path, c.stored ? QByteArray("[Form]\nLeft=") + c.stored + "\n" : QByteArray("[Form]\n"));
        IniFile ini(path);
        EXPECT_EQ(ini.readInteger("Form", "Left", 7), c.expected);
    }
}

struct WriteCase {
    const char* name;
    std::optional<QByteArray> existing;  // nullopt: no file yet
    std::vector<Write> writes;
    QByteArray expected;  // lines ending in LF here; the file has CR LF
};

TEST_F(IniFileTest, WritesIntoTheExistingText) {
    const WriteCase cases[] = {
        {"new file holds exactly the lines written",
         std::nullopt,
         {{"B", "K2", "2"}, {"A", "K1", "1"}, {"B", "K3", ""}},
         "[B]\nK2=2\nK3=\n[A]\nK1=1\n"},
        {"empty file", QByteArray(""), {{"S", "K", "v"}}, "[S]\nK=v\n"},
        {"value replaced in place with the file's spelling",
         "[form]\nleft=5\nTop=6\n",
         {{"Form", "Left", "7"}},
         "[form]\nleft=7\nTop=6\n"},
        {"text before the value kept",
         "[S]\n  K = old\n",
         {{"S", "K", "new"}},
         "[S]\n  K =new\n"},
        {"new key after the last key, before blank lines and the next section",
         "[A]\nK1=1\n\n\n[B]\nK=2\n",
         {{"A", "K2", "x"}, {"A", "K3", "y"}},
         "[A]\nK1=1\nK2=x\nK3=y\n\n\n[B]\nK=2\n"},
        {"new key in a section without keys goes after its header",
         "[A]\n\n[B]\n",
         {{"A", "K", "1"}},
         "[A]\nK=1\n\n[B]\n"},
        {"new section at the end of the file",
         "[A]\nK=1\n\n",
         {{"B", "K", "2"}},
         "[A]\nK=1\n\n[B]\nK=2\n"},
        {"unknown keys, sections, comments and blank lines kept",
         "; my settings\n\n[Other]\nX=1\n[Form]\nLeft=1\nColour=red\n\n[Last]\nY=2",
         {{"Form", "Left", "2"}, {"Form", "Top", "3"}},
         "; my settings\n\n[Other]\nX=1\n[Form]\nLeft=2\nColour=red\nTop=3\n\n[Last]\nY=2\n"},
        {"keys of higher list numbers stay",
         "[DiveLists]\nCount=2\nName1=a\nName2=b\n",
         {{"DiveLists", "Count", "1"}, {"DiveLists", "Name1", "b"}},
         "[DiveLists]\nCount=1\nName1=b\nName2=b\n"},
        {"first of duplicate keys replaced",
         "[S]\nK=1\nK=2\n",
         {{"S", "K", "3"}},
         "[S]\nK=3\nK=2\n"},
        {"first of duplicate sections written",
         "[S]\nA=1\n[S]\nK=2\n",
         {{"S", "K", "3"}},
         "[S]\nA=1\nK=3\n[S]\nK=2\n"},
        {"new keys of sections around a repeated one",
         "[S]\nA=1\n\n[T]\nB=1\n[S]\nC=1\n",
         {{"S", "D", "x"}, {"T", "E", "y"}, {"S", "C", "z"}},
         "[S]\nA=1\nD=x\nC=z\n\n[T]\nB=1\nE=y\n[S]\nC=1\n"},
        {"no line end at the end", "; note\n[S]\nK=1", {{"S", "J", "2"}, {"T", "K", "3"}},
         "; note\n[S]\nK=1\nJ=2\n[T]\nK=3\n"},
        {"lines that are no entries kept in place",
         "[S]\nno equals\n[open\nK=1\n\x01\x02 junk\n",
         {{"S", "K", "2"}, {"S", "J", "3"}},
         "[S]\nno equals\n[open\nK=2\nJ=3\n\x01\x02 junk\n"},
        {"keys before the first section stay apart",
         "K=1\n[S]\n",
         {{"S", "K", "2"}},
         "K=1\n[S]\nK=2\n"},
        {"CR LF and lone CR line ends",
         "; a\r\n\r\n[S]\r\nK=1\rJ=2\r\n;b\r\r\n\n\r",
         {{"S", "J", "3"}},
         "; a\n\n[S]\nK=1\nJ=3\n;b\n\n\n\n"},
        {"comment without line end at the end", "[S]\nK=1\n; end", {{"S", "J", "2"}}, "[S]\nK=1\nJ=2\n; end\n"},
        {"byte order mark dropped", "\xEF\xBB\xBF[S]\nK=1\n", {{"S", "K", "2"}}, "[S]\nK=2\n"},
        {"Windows-1252 text rewritten as UTF-8",
         "[S]\nName=Caf\xE9 \x80\n",
         {{"S", "K", "\xC3\xA9"}},
         "[S]\nName=Caf\xC3\xA9 \xE2\x82\xAC\nK=\xC3\xA9\n"},
        {"values that need quotes to read back",
         std::nullopt,
         {{"S", "A", " a"}, {"S", "B", "b\t"}, {"S", "C", "\"c\""}, {"S", "D", "\"d"}, {"S", "E", "  "},
          {"S", "F", "a \"b\" c"}},
         "[S]\nA=\" a\"\nB=\"b\t\"\nC=\"\"c\"\"\nD=\"d\nE=\"  \"\nF=a \"b\" c\n"},
        {"line breaks in values become blanks",
         std::nullopt,
         {{"S", "K", "a\r\nb\nc\rd"}, {"S", "L", QString("x") + QChar(0) + "y\x1A"}},
         "[S]\nK=a  b c d\nL=\"x y \"\n"},
        {"awkward names guarded",
         std::nullopt,
         {{" S ", " K ", "1"}, {"a]b", "k=v", "2"}, {"a]b", "[x]", "3"}, {"a]b", ";c", "4"},
          {"\"q\"", "\"k\"", "5"}, {"l\ni", "n\re", "6"}},
         "[S]\nK=1\n[\"a]b\"]\n\"k=v\"=2\n\"[x]\"=3\n\";c\"=4\n[\"\"\"q\"\"\"]\n\"\"\"k\"\"\"=5\n[l i]\nn e=6\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path);
        if (c.existing) putFile(path, *c.existing);
        IniFile ini(path);
        writeAll(ini, c.writes);
        ASSERT_NO_THROW(ini.updateFile());
        EXPECT_EQ(fileBytes(path), crlf(c.expected));
    }
}

TEST_F(IniFileTest, IntegersWrittenInDecimal) {
    IniFile ini(path);
    ini.writeInteger("S", "A", 0);
    ini.writeInteger("S", "B", -200);
    ini.writeInteger("S", "C", 2147483647);
    ini.writeInteger("S", "D", -2147483647 - 1);
    ini.updateFile();
    EXPECT_EQ(fileBytes(path), crlf("[S]\nA=0\nB=-200\nC=2147483647\nD=-2147483648\n"));
}

TEST_F(IniFileTest, WorkedExampleByteForByte) {
    IniFile ini(path);
    ini.writeInteger("Form", "Left", 212);
    ini.writeInteger("Form", "Top", 96);
    ini.writeInteger("DiveLists", "Count", 2);
    ini.writeString("DiveLists", "Last", "2");
    const char* names[] = {"Practice 10m", "Platform final"};
    const char* heights[] = {"000000", "001122"};
    const char* codes[2][6] = {{"5253C", "", "", "", "", ""}, {"5253C", "5253B", "", "", "", ""}};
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

TEST_F(IniFileTest, AwkwardNamesAndValuesReadBack) {
    const QString sections[] = {"S", " padded ", "a]b", "[x]", "\"q\"", "\"", "a=b", "; s", "l\ni\r\nne"};
    const QString keys[] = {"K", " padded ", "a=b", "[x]", ";c", "\"q\"", "a\"=b", "\"", "", "l\ni\r\nne"};
    const QString values[] = {"", " a ", "\"q\"", "\"\"", "\"", "a=b", "[x]", "\t", "x\ny", "\"  \"", "\t\" "};
    std::vector<Write> writes;
    int n = 0;
    for (const auto& s : sections)
        for (const auto& k : keys) writes.push_back({s, k, values[n++ % std::size(values)]});
    for (const auto& v : values) writes.push_back({"Values", QString::number(n++), v});
    {
        IniFile ini(path);
        writeAll(ini, writes);
        for (const auto& s : sections) ini.writeString(s, "After", "ok");
        ini.updateFile();
    }
    IniFile ini(path);
    for (const auto& w : writes) {
        SCOPED_TRACE(("[" + w.section + "] " + w.key + "=" + w.value).toStdString());
        QString expected = w.value;
        expected.replace(u'\n', u' ');
        EXPECT_EQ(ini.readString(w.section, w.key, "<default>"), expected);
    }
    for (const auto& s : sections) EXPECT_EQ(ini.readString(s, "After", ""), "ok");
}

TEST_F(IniFileTest, ManyKeysEachFoundAgain) {
    const int count = 30000;
    const QString sections[] = {"DiveLists", "Form", "Other"};
    {
        IniFile ini(path);
        for (int n = 0; n < count; ++n)
            ini.writeString(sections[n % 3], QStringLiteral("Dive%1-%2").arg(n / 6).arg(n % 6), QString::number(n));
        ini.updateFile();
    }
    IniFile ini(path);
    for (int n = 0; n < count; ++n) {
        const QString key = QStringLiteral("DIVE%1-%2").arg(n / 6).arg(n % 6);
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
    for (const auto& [bytes, text] : cases) {
        SCOPED_TRACE(bytes.toStdString());
        putFile(path, "[S]\nK=" + bytes);
        EXPECT_EQ(IniFile(path).readString("S", "K", ""), text);
    }
    putFile(path, "[\xC9t\xE9]\nK=1\n");
    EXPECT_EQ(IniFile(path).readString(QStringLiteral("été"), "K", ""), "1");
}

TEST_F(IniFileTest, ReadsItsOwnWritesBeforeTheUpdate) {
    putFile(path, "[S]\nK=old\n");
    IniFile ini(path);
    ini.writeString("S", "K", " new ");
    ini.writeString("T", "J", "added");
    EXPECT_EQ(ini.readString("s", "k", ""), " new ");
    EXPECT_EQ(ini.readString("T", "J", ""), "added");
    EXPECT_EQ(fileBytes(path), "[S]\nK=old\n");
}

TEST_F(IniFileTest, NoWritesLeaveTheFileAlone) {
    IniFile(path).updateFile();
    EXPECT_FALSE(QFile::exists(path));
    putFile(path, "[S]\nK=1\n");
    IniFile ini(path);
    ini.readString("S", "K", "");
    ini.updateFile();
    EXPECT_EQ(fileBytes(path), "[S]\nK=1\n");
}

TEST_F(IniFileTest, SecondUpdateWritesTheLaterChanges) {
    IniFile ini(path);
    ini.writeString("S", "K", "1");
    ini.updateFile();
    ini.writeString("S", "K", "2");
    ini.writeString("S", "J", "3");
    ini.updateFile();
    EXPECT_EQ(fileBytes(path), "[S]\r\nK=2\r\nJ=3\r\n");
}

void expectWriteRefused(IniFile& ini) {
    ini.writeString("S", "K", "new");
    try {
        ini.updateFile();
        ADD_FAILURE() << "no error";
    } catch (const EIniFileException& e) {
        EXPECT_EQ(e.message(), "Unable to write to " + ini.fileName());
    }
}

QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

TEST_F(IniFileTest, TargetThatIsAFolderOrUnderAFile) {
    // Both fail for root too.
    QDir(dir.path()).mkdir("Tarnholt.Ini");
    {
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
    IniFile under(dir.filePath("plain/Tarnholt.Ini"));
    EXPECT_EQ(under.readInteger("S", "K", 3), 3);
    expectWriteRefused(under);
    EXPECT_EQ(fileBytes(dir.filePath("plain")), "not a folder");
    EXPECT_EQ(entries(dir.path()).size(), 2);
}

TEST_F(IniFileTest, LockedFileOrFolderLeftUnchanged) {
    if (geteuid() == 0) GTEST_SKIP() << "permission bits do not stop root";
    struct Case {
        const char* name;
        mode_t file;
        mode_t folder;
    };
    const Case cases[] = {
        {"read-only file", 0444, 0755}, {"read-only folder", 0644, 0555}, {"unreadable file", 0000, 0755}};
    const QByteArray before = "[S]\nK=old\n";
    const QByteArray file = QFile::encodeName(path);
    const QByteArray folder = QFile::encodeName(dir.path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        putFile(path, before);
        ASSERT_EQ(chmod(file.constData(), c.file), 0);
        ASSERT_EQ(chmod(folder.constData(), c.folder), 0);
        IniFile ini(path);
        EXPECT_EQ(ini.readString("S", "K", "default"), (c.file & 0400) ? "old" : "default");
        expectWriteRefused(ini);
        chmod(folder.constData(), 0755);
        chmod(file.constData(), 0644);
        EXPECT_EQ(fileBytes(path), before);
        EXPECT_EQ(entries(dir.path()), QStringList{"Tarnholt.Ini"});
    }
}

// The file grows over the size limit midway, as on a disk that fills up.
TEST_F(IniFileTest, FailedWriteMidwayLeavesTheOriginal) {
    const QByteArray before = "[S]\nK=old\nOther=kept\n";
    putFile(path, before);
    IniFile ini(path);
    ini.writeString("S", "K", QString(1 << 20, u'v'));
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool thrown = false;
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

TEST_F(IniFileTest, PipeNamedLikeTheFileIsNotRead) {
    ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0644), 0);
    IniFile ini(path);
    EXPECT_EQ(ini.readString("S", "K", "default"), "default");
    expectWriteRefused(ini);
    EXPECT_FALSE(QFileInfo(path).isFile());
}

TEST_F(IniFileTest, HugeFileIsNeitherReadNorOverwritten) {
    const qint64 size = 100ll * 1024 * 1024;
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.write("[S]\nK=1\n"));
        ASSERT_TRUE(file.resize(size));  // sparse, so cheap
    }
    IniFile ini(path);
    EXPECT_EQ(ini.readString("S", "K", "default"), "default");
    expectWriteRefused(ini);
    EXPECT_EQ(QFileInfo(path).size(), size);
}

// Past the number of sections kept in memory, the file is left alone like an unreadable one.
TEST_F(IniFileTest, TooManySectionsAreNotReadNorOverwritten) {
    for (const int count : {100000, 100001}) {
        SCOPED_TRACE(count);
        QByteArray text;
        for (int n = 1; n <= count; ++n) text += "[S" + QByteArray::number(n) + "]\nK=" + QByteArray::number(n) + "\n";
        putFile(path, text);
        IniFile ini(path);
        const bool kept = count == 100000;
        EXPECT_EQ(ini.readString("S1", "K", "default"), kept ? "1" : "default");
        EXPECT_EQ(ini.readString("S100000", "K", "default"), kept ? "100000" : "default");
        ini.writeString("S1", "K", "new");
        if (kept) {
            EXPECT_NO_THROW(ini.updateFile());
        } else {
            EXPECT_THROW(ini.updateFile(), EIniFileException);
            EXPECT_TRUE(fileBytes(path) == text);
        }
    }
}

TEST_F(IniFileTest, BinaryGarbageNeverBreaksReadingOrWriting) {
    QRandomGenerator random(20240611);
    const char alphabet[] = "[]=;\"\r\n\t \0\x1A\xC3\xA9\xFFKS";
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        QByteArray garbage(20000, '\0');
        for (char& b : garbage) {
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
        EXPECT_EQ(IniFile(path).readString("Written", "Key", ""), "value");
    }
}

TEST_F(IniFileTest, LargeFileWithLongLines) {
    QByteArray big;
    big.reserve(52 * 1024 * 1024);
    big += "[Junk]\n";
    big += QByteArray(20 * 1024 * 1024, 'x');  // one line of 20 MB without "="
    big += "\nLong=" + QByteArray(10 * 1024 * 1024, 'y') + "\n";
    while (big.size() < 50 * 1024 * 1024) big += "Filler=0123456789abcdef0123456789abcdef\n";
    big += "[S]\nK=found\n";
    putFile(path, big);
    IniFile ini(path);
    EXPECT_EQ(ini.readString("S", "K", ""), "found");
    EXPECT_EQ(ini.readString("Junk", "Long", ""), QString(2047, u'y'));
    ini.writeString("S", "K", "changed");
    ASSERT_NO_THROW(ini.updateFile());
    QByteArray expected = crlf(big);
    expected.replace("K=found", "K=changed");
    EXPECT_EQ(fileBytes(path), expected);
}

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
        const QByteArray flood = f.line.repeated(size / f.line.size());
        putFile(path, "[S]\nK=0\n" + flood);
        IniFile ini(path);
        const qsizetype before = heapInUse();
        EXPECT_EQ(ini.readString("S", "K", ""), "0");
        EXPECT_LT(heapInUse() - before, 3 * size);
        ini.writeString("S", "K", "2");
        ini.writeString("S", "J", "3");
        ASSERT_NO_THROW(ini.updateFile());
        const QByteArray expected = f.newKeyLast ? "[S]\nK=2\n" + flood + "J=3\n" : "[S]\nK=2\nJ=3\n" + flood;
        EXPECT_TRUE(fileBytes(path) == crlf(expected));
    }
}

}  // namespace
