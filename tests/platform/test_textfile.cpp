/*
 * Checks how a text file is split into lines, how failures come back as numbered errors, and which
 * names count as existing files. Each test starts in a folder of its own, writes raw bytes there
 * and reads them back through TextFileReader. Names given without a folder resolve to that same
 * folder, so ScopedStartDir has to come first. The line cases collect their result through
 * readAll, the failure cases go through expectCode, which compares both the error's number and its
 * text.
 */
#include <QFile>
#include <QList>
#include <functional>

#include "platform/errors.h"
#include "platform/textfile.h"
#include "test_support.h"

using namespace platform;

namespace {

// Opening for write empties an existing file, so one name can serve a whole run of cases. The
// destructor closes f, which hands the bytes over before a reader opens the file. A failed ASSERT
// leaves just this helper, not the calling test.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Every line the end test lets through.
QList<QByteArray> readAll(TextFileReader& file) {
    QList<QByteArray> lines;
    while (!file.eof()) lines.push_back(file.readLine());
    return lines;
}

// The call throws EInOutError with this code.
void expectCode(const std::function<void()>& call, int code) {
    try {
        call();
        ADD_FAILURE() << "no error, expected code " << code;
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.code(), code);
        EXPECT_EQ(e.message(), EInOutError::messageFor(code));
    }
}

constexpr int kMiB = 1 << 20;

struct LineCase {
    const char* name;
    QByteArray bytes;
    QList<QByteArray> lines;
};

QList<LineCase> lineCases() {
    // One byte short of 1 MiB: a CR added to it is byte 1,048,576, the last of the first MiB, and
    // an LF after that opens the next.
    const QByteArray longA(kMiB - 1, 'a');
    // Literals are split after \x1A because a hex escape takes in the hex digits that follow it,
    // such as b or c. The NUL case gives its length, 3, since a plain literal would be cut at the
    // NUL.
    return {
        {"empty file", "", {}},
        {"CR LF ends", "a\r\nb\r\n", {"a", "b"}},
        {"CR alone ends", "a\rb\r", {"a", "b"}},
        {"lone LF is ordinary", "a\nb\n", {"a\nb\n"}},
        {"LF before CR is ordinary", "a\n\rb", {"a\n", "b"}},
        {"CR CR LF gives an empty line", "a\r\r\nb", {"a", "", "b"}},
        {"a second LF is ordinary", "a\r\n\nb", {"a", "\nb"}},
        {"last line needs no end", "a\r\nb", {"a", "b"}},
        {"blank lines", "\r\n\r\n", {"", ""}},
        {"Ctrl-Z ends the file",
         QByteArray("a\r\nb\x1A"
                    "c\r\nd"),
         {"a", "b"}},
        {"Ctrl-Z at a line start",
         QByteArray("a\r\n\x1A"
                    "b"),
         {"a"}},
        {"Ctrl-Z first",
         QByteArray("\x1A"
                    "abc"),
         {}},
        {"Ctrl-Z after a CR", QByteArray("a\r\x1A\n"), {"a"}},
        {"NUL is ordinary", QByteArray("a\0b", 3), {QByteArray("a\0b", 3)}},
        {"8-bit bytes kept", "\xBD\xFF\r\n", {"\xBD\xFF"}},
        {"CR LF split between read blocks", longA + "\r\nb", {longA, "b"}},
        {"CR at the end of a block", longA + "\rb", {longA, "b"}},
        {"Ctrl-Z after a block", QByteArray(kMiB, 'a') + "\x1A\r\nb", {QByteArray(kMiB, 'a')}},
    };
}

}  // namespace

TEST(TextFile, LineRules) {
    ScopedStartDir dir;
    for (const auto& c : lineCases()) {
        writeFile(dir.file("t.txt"), c.bytes);
        TextFileReader file(QStringLiteral("t.txt"));
        const QList<QByteArray> lines = readAll(file);
        ASSERT_EQ(lines.size(), c.lines.size()) << c.name;
        for (qsizetype i = 0; i < lines.size(); ++i)
            EXPECT_EQ(lines[i], c.lines[i]) << c.name << " line " << i;
        // Past the end: empty lines, no error, and the end stays.
        EXPECT_EQ(file.readLine(), QByteArray()) << c.name;
        EXPECT_TRUE(file.eof()) << c.name;
        file.close();
    }
}

TEST(TextFile, FiftyMegabyteLine) {
    ScopedStartDir dir;
    const QByteArray line(50 * kMiB, 'x');
    writeFile(dir.file("big.txt"), line + "\r\nend");
    TextFileReader file(dir.file("big.txt"));
    EXPECT_EQ(file.readLine().size(), line.size());
    EXPECT_EQ(file.readLine(), "end");
    EXPECT_TRUE(file.eof());
}

TEST(TextFile, OpeningFailures) {
    ScopedStartDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("folder"));
    writeFile(dir.file("plain.txt"), "x");
    // The name of 300 characters is over the 255 bytes that common file systems allow for one
    // name.
    const struct {
        const char* name;
        QString fileName;
        int code;
    } cases[] = {
        {"missing file", QStringLiteral("missing.txt"), 2},
        {"missing folder on the way", QStringLiteral("nowhere/missing.txt"), 2},
        {"a folder", QStringLiteral("folder"), 5},
        {"a file used as a folder", QStringLiteral("plain.txt/x"), 3},
        {"name too long", QString(300, QLatin1Char('n')), 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectCode([&] { TextFileReader file(c.fileName); }, c.code);
    }
}

TEST(TextFile, FailedReadsAndEndTestsRaiseTheirCode) {
    ScopedStartDir dir;
    writeFile(dir.file("t.txt"), "a\r\nb\r\nc\r\n");
    {
        TextFileReader file(QStringLiteral("t.txt"));
        EXPECT_EQ(file.readLine(), "a");
        // One injected failure has to stick: the end tests and the read after it keep raising 32.
        file.failNextWith(32);
        expectCode([&] { file.eof(); }, 32);
        expectCode([&] { file.readLine(); }, 32);
        expectCode([&] { file.eof(); }, 32);
    }
    {
        TextFileReader file(QStringLiteral("t.txt"));
        // The second readLine is to fail with 101. It must use up nothing: the end test before it
        // still says false, and the read after it still gives b.
        file.failLineWith(2, 101);
        EXPECT_EQ(file.readLine(), "a");
        EXPECT_FALSE(file.eof());
        expectCode([&] { file.readLine(); }, 101);
        EXPECT_EQ(file.readLine(), "b");
    }
}

TEST(TextFile, ReadingAfterCloseFails) {
    ScopedStartDir dir;
    writeFile(dir.file("t.txt"), "a\r\n");
    TextFileReader file(QStringLiteral("t.txt"));
    // The file still holds an unread line, so 103 comes from the close and not from reaching the
    // end.
    file.close();
    expectCode([&] { file.readLine(); }, 103);
    expectCode([&] { file.eof(); }, 103);
}

TEST(TextFile, FileExists) {
    ScopedStartDir dir;
    writeFile(dir.file("plain.txt"), "x");
    QDir(dir.path()).mkdir(QStringLiteral("folder"));
    // Links are judged by their target. The name gone is never created, so the third link leads
    // nowhere.
    QFile::link(dir.file("plain.txt"), dir.file("to-file"));
    QFile::link(dir.file("folder"), dir.file("to-folder"));
    QFile::link(dir.file("gone"), dir.file("dangling"));
    const struct {
        const char* name;
        bool exists;
    } cases[] = {
        {"plain.txt", true},  {"to-file", true},   {"folder", false},
        {"to-folder", false}, {"dangling", false}, {"missing", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fileExists(dir.file(QString::fromLatin1(c.name))), c.exists) << c.name;
    EXPECT_FALSE(fileExists(QString()));
}
