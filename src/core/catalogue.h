// The dive catalogue: the entries of DD.YVT in file order, and an index that
// answers "the D.D. field of the last entry with this code" in constant time.
// Reading the file is here too; how a message reaches the user is the caller's.
#pragma once

#include <QHash>
#include <QString>
#include <functional>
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

    int count() const { return static_cast<int>(entries_.size()); }
    // The entry with this number, counted from 1 in file order.
    const CatalogueEntry& entry(int number) const { return entries_.at(static_cast<size_t>(number - 1)); }

    void clear();
    // Adds an entry at the end (an empty one for a line still to be read).
    CatalogueEntry& append();
    // Fills the last entry from a line at the fixed positions and indexes it.
    void fillLast(const QByteArray& line);

    // The D.D. field for the height index of the last entry whose code equals
    // code exactly; null when none matches or the index is not 0 to 4.
    const QString* lookup(const QString& code, int heightIndex) const;

    static CatalogueEntry parseLine(const QByteArray& line);
    static const QString& fieldFor(const CatalogueEntry& entry, int heightIndex);

private:
    std::vector<CatalogueEntry> entries_;
    QHash<QString, int> lastByCode_;  // code -> index into entries_ of its last entry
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
