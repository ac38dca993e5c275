/*
 * Looks up degrees of difficulty in the shipped catalogue, first for a few fixed cases, then for
 * each dive in the tab-separated table. The fixture loads a fresh catalogue before each test, and
 * if loading shows a message the test body does not run. Heights are indexes, from 0 for 10m to 4
 * for 1m.
 */
#include <QDir>
#include <QFile>
#include <QTextStream>

#include "core/catalogue.h"
#include "core_support.h"

namespace {

const QString kDataDir = QStringLiteral(POMTAR_SOURCE_DIR "/data");
const QString kTable = QStringLiteral(POMTAR_SOURCE_DIR "/../shared/data/dd-table.tsv");

// The shipped catalogue, loaded from its folder as the program would.
class SampleCatalogue : public ::testing::Test {
protected:
    void SetUp() override {
        // The current folder belongs to the whole process, so it is put back before the message
        // check, whose failure would leave SetUp at once.
        const QString previous = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(kDataDir));
        loadCatalogue(catalogue, kDataDir, messages.show());
        QDir::setCurrent(previous);
        ASSERT_TRUE(messages.shown.isEmpty());
    }

    QString dd(const char* code, int height) const {
        const std::optional<QLatin1String> found = catalogue.lookup(QString::fromLatin1(code), height);
        return found ? QString(*found) : QStringLiteral("<none>");
    }

    ShownMessages messages;
    Catalogue catalogue;
};

}  // namespace

TEST_F(SampleCatalogue, KnownDegreesOfDifficulty) {
    const struct {
        const char* code;
        int height;  // 0 10m, 1 7.5m, 2 5m, 3 3m, 4 1m
        const char* dd;
    } cases[] = {
        {"5253B", 0, "3.3"}, {"5253B", 3, "3.4"}, {"101A", 4, "1.4"},     {"101A", 0, "1.6"},
        {"105A", 2, "3.0"},  {"6243D", 0, "3.2"}, {"6243D", 1, "   "},    {"6243D", 4, "   "},
        {"600A", 1, "1.6"},  {"5473C", 3, "4.2"}, {"9999Z", 0, "<none>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dd(c.code, c.height), QString::fromLatin1(c.dd)) << c.code << " " << c.height;
}

TEST_F(SampleCatalogue, MatchesTheTableItWasBuiltFrom) {
    QFile file(kTable);
    if (!file.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "the official table " << kTable.toStdString()
                     << " is absent (it lies beside the repository, not in it): the sample catalogue is"
                        " not compared with it";
    QTextStream in(&file);
    QStringList columns;
    int dives = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.startsWith(QLatin1Char('#')) || line.trimmed().isEmpty()) continue;
        const QStringList fields = line.split(QLatin1Char('\t'));
        // The first line that is neither blank nor a # line names the columns, so fields are found
        // by name, not by position.
        if (columns.isEmpty()) {
            columns = fields;
            continue;
        }
        ++dives;
        const QString code = fields.value(columns.indexOf(QStringLiteral("code")));
        const std::pair<const char*, int> heights[] = {
            {"dd_10m", 0}, {"dd_7_5m", 1}, {"dd_5m", 2}, {"dd_3m", 3}, {"dd_1m", 4}};
        for (const auto& [column, height] : heights) {
            const QString expected = fields.value(columns.indexOf(QLatin1String(column)));
            const std::optional<QLatin1String> found = catalogue.lookup(code, height);
            ASSERT_TRUE(found) << code.toStdString();
            // Trimming lets a field of spaces match an empty table entry.
            EXPECT_EQ(found->trimmed(), expected) << code.toStdString() << " " << column;
        }
    }
    // Equal counts catch catalogue entries the table lacks, which the loop cannot see.
    EXPECT_EQ(catalogue.count(), dives);
    EXPECT_GT(dives, 400);
}
