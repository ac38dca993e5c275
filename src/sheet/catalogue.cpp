/*
 * Reads the dive list from a text file with fixed columns and answers lookups by dive code and
 * height. LoadCatalogue() empties the catalogue and finds the file, and ReadCatalogue() turns each
 * line after the first two into a record. The records stay in file order in DDList, while
 * lastByCode_ maps a code to its position there, so both must change together.
 */
#include "sheet/catalogue.h"

#include "platform/dialogs.h"
#include "platform/filenames.h"
#include "platform/textfile.h"
#include "sheet/dive_code.h"

namespace {

// Characters at 1-based positions first..first+length-1, as far as the line holds them.
QString field(const QByteArray& line, qsizetype first, qsizetype length) {
    // A line that ends inside the field gives a shorter text: 20 characters asked for 19 to 21
    // yield two.
    if (first > line.size()) return {};
    return QString::fromLatin1(line.mid(first - 1, length));
}

}  // namespace

void Catalogue::clear() {
    DDList.clear();
    lastByCode_.clear();
}

TDDRecord& Catalogue::append() {
    DDList.emplace_back();
    return DDList.back();
}

void Catalogue::fillLast(const QByteArray& line) {
    // Needs an append() before it, since it overwrites the last entry.
    DDList.back() = parseLine(line);
    // A repeated code replaces the earlier position, so lookups find the last such line, though
    // both records stay in DDList.
    lastByCode_.insert(DDList.back().Code, static_cast<int>(DDList.size() - 1));
}

const QString& Catalogue::fieldFor(const TDDRecord& record, int heightIndex) {
    switch (heightIndex) {
    case 0: return record.DD10m;
    case 1: return record.DD7_5m;
    case 2: return record.DD5m;
    case 3: return record.DD3m;
    default: return record.DD1m;
    }
}

const QString* Catalogue::lookup(const QString& code, int heightIndex) const {
    // Keeps other indexes from reaching the default branch of fieldFor(), which would answer with
    // the 1 m value.
    if (heightIndex < 0 || heightIndex > 4) return nullptr;
    const auto it = lastByCode_.constFind(code);
    if (it == lastByCode_.constEnd()) return nullptr;
    return &fieldFor(DDList[static_cast<size_t>(*it)], heightIndex);
}

TDDRecord Catalogue::parseLine(const QByteArray& line) {
    TDDRecord r;
    r.Code = trimControls(field(line, 10, 6));
    r.DD1m = field(line, 19, 3);
    r.DD3m = field(line, 23, 3);
    r.DD10m = field(line, 28, 3);
    r.DD5m = field(line, 32, 3);
    r.DD7_5m = field(line, 36, 3);
    r.DDX = field(line, 40, 3);
    r.Text1 = field(line, 44, 30);
    r.Text2 = field(line, 75, 30);
    return r;
}

void LoadCatalogue(Catalogue& catalogue, const QString& startDir, platform::Dialogs& dialogs) {
    catalogue.clear();
    // Files copied from Windows often come with their names in other letter case.
    const QString name = platform::nameIgnoringCase(startDir, QStringLiteral("DD.YVT"));
    if (!platform::fileExists(startDir + QLatin1Char('/') + name)) {
        dialogs.showMessage(QStringLiteral("Could not find the DD List\rPlease make sure you have run the "
                                           "installation\rand that file DD.YVT  exists."));
        return;
    }
    // By the bare name: the start folder is the current directory at the first show.
    platform::TextFileReader file(name);
    ReadCatalogue(catalogue, file, dialogs);
    file.close();
}

void ReadCatalogue(Catalogue& catalogue, platform::TextFileReader& file, platform::Dialogs& dialogs) {
    file.readLine();
    file.readLine();
    while (!file.eof()) {
        // Tested before appending, so a file with exactly kMaxEntries dives loads without the
        // message.
        if (catalogue.DDCount() == Catalogue::kMaxEntries) {
            dialogs.showMessage(QStringLiteral("The dive catalogue DD.YVT holds more than %1 dives; only the "
                                               "first %1 were read.")
                                    .arg(Catalogue::kMaxEntries));
            return;
        }
        // Counted before the read, so a failed read leaves an empty entry behind.
        catalogue.append();
        catalogue.fillLast(file.readLine());
    }
}
