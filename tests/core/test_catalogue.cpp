/*
 * Tests how the lines of DD.YVT become catalogue entries and how a code and a height index find a
 * D.D. among them. The helpers build lines by column and write them into a start folder; loading
 * then fills the catalogue, shows a message or raises an I/O error. Loaded joins these steps for
 * files that can be read, while the tests of read failures hand readCatalogue a reader that was
 * told where to fail. Such a reader opens DD.YVT by its bare name, so the start folder has to be
 * set up first.
 */
#include <QFile>

#include "core/catalogue.h"
#include "core_support.h"
#include "platform/errors.h"
#include "platform/textfile.h"

using namespace platform;

namespace {

// Compared whole, with its CR line breaks and the two blanks before "exists".
const QString kMissingMessage = QStringLiteral(
    "Could not find the DD List\rPlease make sure you have run the installation\rand that file DD.YVT  "
    "exists.");

// A line with each text put at its 1-based position, blanks between.
QByteArray at(std::initializer_list<std::pair<int, QByteArray>> parts) {
    QByteArray line;
    for (const auto& [position, text] : parts) {
        // Parts have to come in rising positions, since blanks are only ever added at the end. For
        // {10, "101A"} and {19, "1."} nine blanks come first, the code fills 10 to 13, five more
        // blanks follow and the line ends at 20. A text that runs past the next position pushes
        // the next one to the right.
        if (line.size() < position - 1) line.append(QByteArray(position - 1 - line.size(), ' '));
        line.append(text);
    }
    return line;
}

// The arguments follow the columns of the file, not the order of the heights: 1 m, 3 m, 10 m, 5 m
// and 7.5 m. An empty D.D. leaves blanks in its column, because the next part is padded up to its
// place; an empty last one just ends the line at 35 characters.
QByteArray entry(const QByteArray& code, const QByteArray& dd1, const QByteArray& dd3, const QByteArray& dd10,
                 const QByteArray& dd5, const QByteArray& dd75) {
    return at({{10, code}, {19, dd1}, {23, dd3}, {28, dd10}, {32, dd5}, {36, dd75}});
}

// Two lines, because the reader drops that many before the first entry.
QByteArray head() { return "Dive catalogue\r\nCode and D.D. by height\r\n"; }

// The ASSERT macros return from the function they stand in, so this one has to return void.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Entries are numbered from 1, in the order of their lines.
QStringList codes(const Catalogue& catalogue) {
    QStringList list;
    for (int i = 1; i <= catalogue.count(); ++i) list << catalogue.entry(i).code;
    return list;
}

// DD.YVT in a fresh start folder, loaded as the first show does.
struct Loaded {
    // Each Loaded has its own folder, messages and catalogue, so nothing carries over from one
    // case to the next.
    ScopedStartDir dir;
    ShownMessages messages;
    Catalogue catalogue;

    void load(const QByteArray& bytes) {
        writeFile(dir.file("DD.YVT"), bytes);
        loadCatalogue(catalogue, dir.path(), messages.show());
    }
};

}  // namespace

// Field by field: the code is read from 10 to 15, the D.D. texts are three characters from 19, 23,
// 28, 32 and 36, ddX stands at 40, and the two texts are 30 characters from 44 and 75. The bars
// lie between fields and must not appear in a result, nor must what begins at 105.
TEST(Catalogue, FieldPositions) {
    const QByteArray full = at({{1, "123456789"},
                                {10, "5253B "},
                                {16, "abc"},
                                {19, "3.1"},
                                {22, "|"},
                                {23, "3.2"},
                                {26, "||"},
                                {28, "3.3"},
                                {31, "|"},
                                {32, "3.4"},
                                {35, "|"},
                                {36, "3.5"},
                                {39, "|"},
                                {40, "XYZ"},
                                {43, "|"},
                                {44, "Back 2\xBD Somersaults           "},
                                {74, "|"},
                                {75, "1\xBD Twists Pike                "},
                                {105, "not read"}});
    // The code loses blanks and control characters at its ends, the other fields keep their
    // blanks. A field the line does not reach is empty, while one it covers with blanks holds
    // them: "Forward" at 44 gives a ddX of three blanks but an empty text2.
    const struct {
        const char* name;
        QByteArray line;
        CatalogueEntry expected;  // code, ddX, dd1m, dd3m, dd10m, dd5m, dd7_5m, text1, text2
    } cases[] = {
        {"every field",
         full,
         {"5253B", "XYZ", "3.1", "3.2", "3.3", "3.4", "3.5",
          QString::fromLatin1("Back 2\xBD Somersaults           "),
          QString::fromLatin1("1\xBD Twists Pike                ")}},
        {"line of 20 characters", at({{10, "101A"}, {19, "1."}}), {"101A", "", "1.", "", "", "", "", "", ""}},
        {"code with blanks around", at({{10, " 105B "}}), {"105B", "", "", "", "", "", "", "", ""}},
        {"code with control characters around",
         at({{10, "\t105B\x01"}}),
         {"105B", "", "", "", "", "", "", "", ""}},
        {"code running past position 15", at({{10, "5253BXYZ"}}), {"5253BX", "", "", "", "", "", "", "", ""}},
        {"blanks in the D.D. fields kept",
         entry("101A", " .5", "   ", " 2 ", "1. ", "1.5"),
         {"101A", "", " .5", "   ", " 2 ", "1. ", "1.5", "", ""}},
        {"text cut short by the line end",
         at({{44, "Forward"}}),
         {"", "   ", "   ", "   ", "   ", "   ", "   ", "Forward", ""}},
        {"empty line", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CatalogueEntry e = Catalogue::parseLine(c.line);
        EXPECT_EQ(e.code, c.expected.code);
        EXPECT_EQ(e.ddX, c.expected.ddX);
        EXPECT_EQ(e.dd1m, c.expected.dd1m);
        EXPECT_EQ(e.dd3m, c.expected.dd3m);
        EXPECT_EQ(e.dd10m, c.expected.dd10m);
        EXPECT_EQ(e.dd5m, c.expected.dd5m);
        EXPECT_EQ(e.dd7_5m, c.expected.dd7_5m);
        EXPECT_EQ(e.text1, c.expected.text1);
        EXPECT_EQ(e.text2, c.expected.text2);
    }
}

// Head lines are dropped by their number, whatever they hold, so a file of two real entries gives
// none. CR ends a line, with or without an LF after it; LF alone does not, which makes a file with
// LF ends a single head line. Ctrl-Z ends the file: b.left(13) is nine blanks and "5253", so the
// code is cut there and the rest is not read.
TEST(Catalogue, EntriesByLine) {
    const QByteArray a = entry("101A", "1.4", "1.6", "1.6", "1.4", "1.6");
    const QByteArray b = entry("5253B", "3.6", "3.4", "3.3", "3.6", "3.4");
    const struct {
        const char* name;
        QByteArray bytes;
        QStringList codes;
    } cases[] = {
        {"empty file", "", {}},
        {"one head line", "Dive catalogue\r\n", {}},
        {"head only", head(), {}},
        {"entry-like head dropped", a + "\r\n" + b + "\r\n", {}},
        {"CR LF ends", head() + a + "\r\n" + b + "\r\n", {"101A", "5253B"}},
        {"CR ends", "h1\rh2\r" + a + "\r" + b + "\r", {"101A", "5253B"}},
        {"LF ends make one head line", "h1\nh2\n" + a + "\n" + b + "\n", {}},
        {"last line without end", head() + a + "\r\n" + b, {"101A", "5253B"}},
        {"blank line after the head", head() + "\r\n" + a, {"", "101A"}},
        {"extra empty line at the end", head() + a + "\r\n\r\n", {"101A", ""}},
        {"Ctrl-Z inside an entry", head() + a + "\r\n" + b.left(13) + "\x1A" + b.mid(13), {"101A", "5253"}},
        {"same code twice kept in order", head() + a + "\r\n" + a + "\r\n", {"101A", "101A"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Loaded l;
        l.load(c.bytes);
        EXPECT_EQ(codes(l.catalogue), c.codes);
        // None of these files is an error to the user, not even the empty one.
        EXPECT_TRUE(l.messages.shown.isEmpty());
    }
}

// A folder of that name counts as no file: both cases give the same single message and no I/O
// error.
TEST(Catalogue, MissingFileIsToldOnce) {
    for (const bool folder : {false, true}) {
        SCOPED_TRACE(folder ? "folder named DD.YVT" : "no file");
        ScopedStartDir dir;
        if (folder) QDir(dir.path()).mkdir(QStringLiteral("DD.YVT"));
        ShownMessages messages;
        Catalogue catalogue;
        // One entry is put in beforehand, so the count of 0 below shows that loading empties the
        // catalogue even when there is nothing to read.
        catalogue.append();
        loadCatalogue(catalogue, dir.path(), messages.show());
        EXPECT_EQ(catalogue.count(), 0);
        EXPECT_EQ(messages.shown, QStringList{kMissingMessage});
        EXPECT_EQ(kMissingMessage.size(), 103);
        EXPECT_EQ(catalogue.lookup(QStringLiteral("101A"), 0), std::nullopt);
    }
}

// Files copied from Windows often arrive as dd.yvt; the exact name wins when both are there.
TEST(Catalogue, NameInOtherLetterCaseIsFound) {
    // The code tells which file was read: "dd.yvt" gives ddyvt and "DD.YVT" gives DDYVT, five
    // characters that fit the code field.
    const struct {
        const char* name;
        std::vector<const char*> files;  // each holds one dive, coded after the file
        bool folderNamedExactly;
        const char* read;
    } cases[] = {
        {"lower case", {"dd.yvt"}, false, "dd.yvt"},
        {"mixed case", {"Dd.Yvt"}, false, "Dd.Yvt"},
        {"exact name wins", {"dd.yvt", "DD.YVT", "Dd.yvt"}, false, "DD.YVT"},
        {"a folder of the exact name is no file", {"dd.yvt"}, true, "dd.yvt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedStartDir dir;
        if (c.folderNamedExactly) QDir(dir.path()).mkdir(QStringLiteral("DD.YVT"));
        // The case with three files needs a file system that tells letter case apart; otherwise
        // they would be one file.
        for (const char* file : c.files)
            writeFile(dir.file(file), head() + entry(QByteArray(file).left(2) + QByteArray(file).right(3),
                                                     "1.0", "1.0", "1.0", "1.0", "1.0"));
        ShownMessages messages;
        Catalogue catalogue;
        loadCatalogue(catalogue, dir.path(), messages.show());
        EXPECT_TRUE(messages.shown.empty());
        const QByteArray read(c.read);
        EXPECT_EQ(codes(catalogue), QStringList{QString::fromLatin1(read.left(2) + read.right(3))});
    }
}

// The height index runs from the highest board down: 0 is 10 m, 1 is 7.5 m, 2 is 5 m, 3 is 3 m and
// 4 is 1 m. The five D.D. texts of 101A all differ, so a mixed-up column shows.
TEST(Catalogue, LookupTakesTheLastMatchingEntry) {
    Loaded l;
    // The literal with \xC9 is split because the B after it is a hexadecimal digit and would join
    // the escape.
    l.load(head() + entry("101A", "1.4", "1.6", "1.7", "1.5", "1.8") + "\r\n" +
           entry("105B", "2.6", "2.4", "2.3", "2.6", "2.4") + "\r\n" + entry("105B", "", "2.5", "", "", "") +
           "\r\n" + entry("abcd", "1.1", "1.1", "1.1", "1.1", "1.1") + "\r\n" +
           entry("10\xC9"
                 "B",
                 "1.2", "1.2", "1.2", "1.2", "1.2") +
           "\r\n" + entry("5253BX", "3.1", "3.1", "3.1", "3.1", "3.1") + "\r\n");
    // The whole code has to match, letter case and blanks included, and a height outside 0 to 4
    // finds nothing. Blank D.D. fields are still a find: 105B at height 4 gives the three blanks
    // of its later line, not the 2.6 of the earlier one.
    const struct {
        const char* code;  // Latin-1
        int height;
        const char* dd;  // nullptr: nothing found
    } cases[] = {
        {"101A", 0, "1.7"},
        {"101A", 1, "1.8"},
        {"101A", 2, "1.5"},
        {"101A", 3, "1.6"},
        {"101A", 4, "1.4"},
        {"101A", -1, nullptr},
        {"101A", 5, nullptr},
        {"105B", 3, "2.5"},
        {"105B", 4, "   "},  // the later line decides, even blank
        {"105B", 0, "   "},
        {"ABCD", 0, nullptr},
        {"abcd", 0, "1.1"},
        {"101", 0, nullptr},
        {"101A ", 0, nullptr},
        {"9999", 0, nullptr},
        {"10\xC9"
         "B",
         0, "1.2"},  // an 8-bit character
        {"10\xC9", 0, nullptr},
        {"5253BX", 0, "3.1"},
        {"5253BXY", 0, nullptr},  // longer than any code
    };
    for (const auto& c : cases) {
        // A QLatin1String does not own its characters, so it is compared while the catalogue still
        // lives.
        const std::optional<QLatin1String> found = l.catalogue.lookup(QString::fromLatin1(c.code), c.height);
        SCOPED_TRACE(std::string(c.code) + " at " + std::to_string(c.height));
        if (!c.dd) {
            EXPECT_EQ(found, std::nullopt);
        } else {
            ASSERT_TRUE(found);
            EXPECT_EQ(*found, QString::fromLatin1(c.dd));
        }
    }
    // A character beyond 8 bits matches no catalogue code, whatever its low byte.
    EXPECT_EQ(l.catalogue.lookup(QStringLiteral(u"10\u01C9B"), 0), std::nullopt);
}

// The codes run from 1001B to 1600B; finding the last one shows that entries past the five
// hundredth can be looked up as well as counted. Height 0 reads the 10 m column, hence "3.0".
TEST(Catalogue, GrowsPastFiveHundred) {
    QByteArray bytes = head();
    for (int i = 1; i <= 600; ++i)
        bytes += entry(QByteArray::number(1000 + i) + "B", "1.0", "2.0", "3.0", "4.0", "5.0") + "\r\n";
    Loaded l;
    l.load(bytes);
    EXPECT_EQ(l.catalogue.count(), 600);
    ASSERT_TRUE(l.catalogue.lookup(QStringLiteral("1600B"), 0));
    EXPECT_EQ(*l.catalogue.lookup(QStringLiteral("1600B"), 0), "3.0");
    EXPECT_TRUE(l.messages.shown.isEmpty());
}

// A file of exactly the limit is read without a word; one line more, or fifty more, gives one
// message and the same count.
TEST(Catalogue, StopsAtTheLimitAndSaysSoOnce) {
    for (const int lines :
         {Catalogue::kMaxEntries, Catalogue::kMaxEntries + 1, Catalogue::kMaxEntries + 50}) {
        SCOPED_TRACE(lines);
        QByteArray bytes = head();
        // Empty lines are enough, since each one after the head counts as an entry.
        for (int i = 0; i < lines; ++i) bytes += "\r\n";
        Loaded l;
        l.load(bytes);
        EXPECT_EQ(l.catalogue.count(), Catalogue::kMaxEntries);
        if (lines == Catalogue::kMaxEntries) {
            EXPECT_TRUE(l.messages.shown.isEmpty());
        } else {
            EXPECT_EQ(l.messages.shown, QStringList{QStringLiteral(
                                            "The dive catalogue DD.YVT holds more than 100000 dives; only "
                                            "the first 100000 were read.")});
        }
    }
}

// An error while a line is read leaves its entry counted but empty, and the entries before it can
// still be looked up. A caller that catches the error therefore finds a catalogue it can use.
TEST(Catalogue, FailedLineReadLeavesACountedEmptyEntry) {
    ScopedStartDir dir;
    writeFile(dir.file("DD.YVT"), head() + entry("101A", "1.4", "1.6", "1.6", "1.4", "1.6") + "\r\n" +
                                      entry("101B", "1.3", "1.5", "1.5", "1.3", "1.5") + "\r\n");
    ShownMessages messages;
    Catalogue catalogue;
    TextFileReader file(QStringLiteral("DD.YVT"));
    file.failLineWith(4, 32);  // the second entry
    try {
        readCatalogue(catalogue, file, messages.show());
        FAIL() << "no error";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.code(), 32);
        EXPECT_EQ(e.message(), "I/O error 32");
    }
    ASSERT_EQ(catalogue.count(), 2);
    EXPECT_EQ(catalogue.entry(1).code, "101A");
    EXPECT_EQ(catalogue.entry(2).code, "");
    EXPECT_EQ(catalogue.entry(2).dd1m, "");
    EXPECT_TRUE(catalogue.lookup(QStringLiteral("101A"), 4));
}

// The failure comes at the reader's next operation, before an entry has been taken, so the count
// stays 0 although the file holds one.
TEST(Catalogue, FailedEndTestKeepsTheEntriesRead) {
    ScopedStartDir dir;
    writeFile(dir.file("DD.YVT"), head() + entry("101A", "1.4", "1.6", "1.6", "1.4", "1.6") + "\r\n");
    ShownMessages messages;
    Catalogue catalogue;
    TextFileReader file(QStringLiteral("DD.YVT"));
    file.failNextWith(5);
    EXPECT_THROW(readCatalogue(catalogue, file, messages.show()), EInOutError);
    EXPECT_EQ(catalogue.count(), 0);
}

// The existence test uses the start folder, the opening the current directory:
// a folder named DD.YVT in the current directory fails to open, even as root.
TEST(Catalogue, OpeningFailureRaisesTheIOError) {
    // Two folders are needed: the start folder holds a real file, so the existence test passes,
    // and the current one holds the folder on which the opening fails.
    ScopedStartDir current;
    QDir(current.path()).mkdir(QStringLiteral("DD.YVT"));
    QTemporaryDir start;
    writeFile(QDir(start.path()).filePath("DD.YVT"), head());
    ShownMessages messages;
    Catalogue catalogue;
    try {
        loadCatalogue(catalogue, start.path(), messages.show());
        FAIL() << "no error";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.code(), 5);
        EXPECT_EQ(e.message(), "File access denied");
    }
    EXPECT_EQ(catalogue.count(), 0);
    // The missing-file message must not appear as well: the error is raised to the caller instead.
    EXPECT_TRUE(messages.shown.isEmpty());
}
