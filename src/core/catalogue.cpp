#include "core/catalogue.h"

#include "core/dive_code.h"
#include "platform/filenames.h"
#include "platform/textfile.h"

namespace {

// Characters at 1-based positions first..first+length-1, as far as the line holds them.
QString field(const QByteArray& line, qsizetype first, qsizetype length) {
    if (first > line.size()) return {};
    return QString::fromLatin1(line.mid(first - 1, length));
}

}  // namespace

void Catalogue::clear() {
    entries_.clear();
    lastByCode_.clear();
}

CatalogueEntry& Catalogue::append() {
    entries_.emplace_back();
    return entries_.back();
}

void Catalogue::fillLast(const QByteArray& line) {
    entries_.back() = parseLine(line);
    lastByCode_.insert(entries_.back().code, static_cast<int>(entries_.size() - 1));
}

const QString& Catalogue::fieldFor(const CatalogueEntry& entry, int heightIndex) {
    switch (heightIndex) {
    case 0: return entry.dd10m;
    case 1: return entry.dd7_5m;
    case 2: return entry.dd5m;
    case 3: return entry.dd3m;
    default: return entry.dd1m;
    }
}

const QString* Catalogue::lookup(const QString& code, int heightIndex) const {
    if (heightIndex < 0 || heightIndex > 4) return nullptr;
    const auto it = lastByCode_.constFind(code);
    if (it == lastByCode_.constEnd()) return nullptr;
    return &fieldFor(entries_[static_cast<size_t>(*it)], heightIndex);
}

CatalogueEntry Catalogue::parseLine(const QByteArray& line) {
    CatalogueEntry entry;
    entry.code = trimControls(field(line, 10, 6));
    entry.dd1m = field(line, 19, 3);
    entry.dd3m = field(line, 23, 3);
    entry.dd10m = field(line, 28, 3);
    entry.dd5m = field(line, 32, 3);
    entry.dd7_5m = field(line, 36, 3);
    entry.ddX = field(line, 40, 3);
    entry.text1 = field(line, 44, 30);
    entry.text2 = field(line, 75, 30);
    return entry;
}

void loadCatalogue(Catalogue& catalogue, const QString& startDir, const ShowMessage& showMessage) {
    catalogue.clear();
    // Files copied from Windows often come with their names in other letter case.
    const QString name = platform::nameIgnoringCase(startDir, QStringLiteral("DD.YVT"));
    if (!platform::fileExists(startDir + QLatin1Char('/') + name)) {
        showMessage(QStringLiteral("Could not find the DD List\rPlease make sure you have run the "
                                   "installation\rand that file DD.YVT  exists."));
        return;
    }
    // By the bare name: the start folder is the current directory at the first show.
    platform::TextFileReader file(name);
    readCatalogue(catalogue, file, showMessage);
    file.close();
}

void readCatalogue(Catalogue& catalogue, platform::TextFileReader& file, const ShowMessage& showMessage) {
    file.readLine();
    file.readLine();
    while (!file.eof()) {
        if (catalogue.count() == Catalogue::kMaxEntries) {
            showMessage(QStringLiteral("The dive catalogue DD.YVT holds more than %1 dives; only the "
                                       "first %1 were read.")
                            .arg(Catalogue::kMaxEntries));
            return;
        }
        // Counted before the read, so a failed read leaves an empty entry behind.
        catalogue.append();
        catalogue.fillLast(file.readLine());
    }
}
