// The dive catalogue: the entries of DD.YVT in file order, and an index that
// answers "the D.D. field of the last entry with this code" in constant time.
#pragma once

#include <QHash>
#include <QString>
#include <vector>

namespace platform {
class Dialogs;
class TextFileReader;
}

struct TDDRecord {
    QString Code;    // positions 10-15, trimmed
    QString DDX;     // 40-42
    QString DD1m;    // 19-21
    QString DD3m;    // 23-25
    QString DD10m;   // 28-30
    QString DD5m;    // 32-34
    QString DD7_5m;  // 36-38
    QString Text1;   // 44-73
    QString Text2;   // 75-104
};

class Catalogue {
public:
    // The most entries kept; loading stops there and says so once.
    static constexpr int kMaxEntries = 100000;

    int DDCount() const { return static_cast<int>(DDList.size()); }
    // Entry i, numbered from 1 in file order.
    const TDDRecord& entry(int i) const { return DDList.at(static_cast<size_t>(i - 1)); }

    void clear();
    // Adds an entry at the end (an empty one for a line still to be read).
    TDDRecord& append();
    // Fills the last entry from a line at the fixed positions and indexes it.
    void fillLast(const QByteArray& line);

    // The D.D. field for the height index of the last entry whose code equals
    // code exactly; null when none matches or the index is not 0 to 4.
    const QString* lookup(const QString& code, int heightIndex) const;

    static TDDRecord parseLine(const QByteArray& line);
    static const QString& fieldFor(const TDDRecord& record, int heightIndex);

private:
    std::vector<TDDRecord> DDList;
    QHash<QString, int> lastByCode_;  // code -> index into DDList of its last entry
};

// Reads StartDir's DD.YVT into the catalogue as the first show does: the missing-
// file message through dialogs; I/O errors raised as EInOutError with the entries
// read so far kept.
void LoadCatalogue(Catalogue& catalogue, const QString& startDir, platform::Dialogs& dialogs);

// The reading part of LoadCatalogue on a file already open: drops the two head
// lines and appends every further line as an entry. Does not close the file.
void ReadCatalogue(Catalogue& catalogue, platform::TextFileReader& file, platform::Dialogs& dialogs);
