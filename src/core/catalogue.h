// The dive catalogue: the entries of DD.YVT in file order, and an index that
// answers "the D.D. field of the last entry with this code" in constant time.
// Reading the file is here too; how a message reaches the user is the caller's.
#pragma once

#include <QHash>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace platform {
class TextFileReader;
}

struct CatalogueEntry {
    QString code;    // positions 10-15, trimmed
    QString ddX;     // 40-42, read by nothing
    QString dd1m;    // 19-21
    QString dd3m;    // 23-25
    QString dd10m;   // 28-30
    QString dd5m;    // 32-34
    QString dd7_5m;  // 36-38
    QString text1;   // 44-73
    QString text2;   // 75-104
};

class Catalogue {
public:
    // The most entries kept; loading stops there and says so once.
    static constexpr int kMaxEntries = 100000;

    int count() const { return static_cast<int>(records_.size()); }
    // The entry with this number, counted from 1 in file order.
    CatalogueEntry entry(int number) const { return records_.at(static_cast<size_t>(number - 1)).entry(); }

    void clear();
    // Room for this many entries, so that loading grows nothing on the way.
    void reserve(int entries);
    // Adds an empty entry at the end (for a line still to be read).
    void append();
    // Fills the last entry from a line at the fixed positions and indexes it.
    void fillLast(const QByteArray& line);

    // The D.D. field for the height index of the last entry whose code equals
    // code exactly; nothing when none matches or the index is not 0 to 4. The
    // text lies in the catalogue: it holds until the catalogue changes.
    std::optional<QLatin1String> lookup(const QString& code, int heightIndex) const;

    static CatalogueEntry parseLine(const QByteArray& line);

private:
    // An entry as the line holds it: every field's 8-bit characters in place,
    // with its length; fields in the order of CatalogueEntry.
    struct Record {
        static constexpr int kFields = 9;
        std::array<char, 84> chars{};  // the code's 6, six D.D.s' 3 each, the texts' 30 each
        std::array<quint8, kFields> lengths{};

        void fill(const QByteArray& line);
        QLatin1String field(int f) const;
        CatalogueEntry entry() const;
        // The code, its length and characters packed into one number.
        quint64 codeKey() const;
    };

    std::vector<Record> records_;
    QHash<quint64, int> lastByCode_;  // code key -> index into records_ of its last entry
};

// Shows the user a message and returns once it has been read.
using ShowMessage = std::function<void(const QString& text)>;

// Reads the start folder's DD.YVT into the catalogue as the first show does: the
// missing-file message through showMessage; I/O errors raised as EInOutError
// with the entries read so far kept.
void loadCatalogue(Catalogue& catalogue, const QString& startDir, const ShowMessage& showMessage);

// The reading part of loadCatalogue on a file already open: drops the two head
// lines and appends every further line as an entry. Does not close the file.
void readCatalogue(Catalogue& catalogue, platform::TextFileReader& file, const ShowMessage& showMessage);
