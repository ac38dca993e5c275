#include "core/catalogue.h"

#include "platform/filenames.h"
#include "platform/textfile.h"

#include <algorithm>

namespace {

// Where each field of an entry lies on its line (from position 1) and how many
// characters it holds, in the order of CatalogueEntry; the code is trimmed.
struct FieldPlace {
    int first, capacity, offset;
};
constexpr std::array<FieldPlace, 9> kPlaces = {{{10, 6, 0},
                                                {40, 3, 6},
                                                {19, 3, 9},
                                                {23, 3, 12},
                                                {28, 3, 15},
                                                {32, 3, 18},
                                                {36, 3, 21},
                                                {44, 30, 24},
                                                {75, 30, 54}}};
constexpr int kCode = 0;
constexpr int kCodeCapacity = 6;

// The field that holds the D.D. for each height index (10m, 7.5m, 5m, 3m, 1m).
constexpr std::array<int, 5> kDDField = {4, 6, 5, 3, 2};

quint64 packCode(const char* chars, int length) {
    quint64 key = static_cast<quint64>(length);
    for (int i = 0; i < length; ++i)
        key |= static_cast<quint64>(static_cast<uchar>(chars[i])) << (8 * (i + 1));
    return key;
}

bool isControl(char c) { return static_cast<uchar>(c) <= 32; }

}  // namespace

void Catalogue::Record::fill(const QByteArray& line) {
    for (int f = 0; f < kFields; ++f) {
        const FieldPlace& place = kPlaces[static_cast<size_t>(f)];
        const qsizetype from = place.first - 1;
        qsizetype begin = std::min<qsizetype>(from, line.size());
        qsizetype end = std::min<qsizetype>(from + place.capacity, line.size());
        if (f == kCode) {
            while (begin < end && isControl(line[begin])) ++begin;
            while (end > begin && isControl(line[end - 1])) --end;
        }
        std::copy(line.constData() + begin, line.constData() + end, chars.data() + place.offset);
        lengths[static_cast<size_t>(f)] = static_cast<quint8>(end - begin);
    }
}

QLatin1String Catalogue::Record::field(int f) const {
    return QLatin1String(chars.data() + kPlaces[static_cast<size_t>(f)].offset,
                         lengths[static_cast<size_t>(f)]);
}

CatalogueEntry Catalogue::Record::entry() const {
    return {field(0), field(1), field(2), field(3), field(4), field(5), field(6), field(7), field(8)};
}

quint64 Catalogue::Record::codeKey() const { return packCode(chars.data(), lengths[kCode]); }

void Catalogue::clear() {
    records_.clear();
    lastByCode_.clear();
}

void Catalogue::reserve(int entries) {
    records_.reserve(static_cast<size_t>(entries));
    lastByCode_.reserve(entries);
}

void Catalogue::append() { records_.emplace_back(); }

void Catalogue::fillLast(const QByteArray& line) {
    Record& record = records_.back();
    record.fill(line);
    lastByCode_.insert(record.codeKey(), static_cast<int>(records_.size() - 1));
}

std::optional<QLatin1String> Catalogue::lookup(const QString& code, int heightIndex) const {
    if (heightIndex < 0 || heightIndex > 4 || code.size() > kCodeCapacity) return std::nullopt;
    // A catalogue code holds 8-bit characters only: anything else matches none.
    char chars[kCodeCapacity];
    for (qsizetype i = 0; i < code.size(); ++i) {
        if (code[i].unicode() > 0xFF) return std::nullopt;
        chars[i] = static_cast<char>(code[i].unicode());
    }
    const auto it = lastByCode_.constFind(packCode(chars, static_cast<int>(code.size())));
    if (it == lastByCode_.constEnd()) return std::nullopt;
    return records_[static_cast<size_t>(*it)].field(kDDField[static_cast<size_t>(heightIndex)]);
}

CatalogueEntry Catalogue::parseLine(const QByteArray& line) {
    Record record;
    record.fill(line);
    return record.entry();
}

void loadCatalogue(Catalogue& catalogue, const QString& startDir, const ShowMessage& showMessage) {
    catalogue.clear();
    // Files copied from Windows often come with their names in other letter case.
    const QString name = platform::nameIgnoringCase(startDir, QStringLiteral("DD.YVT"));
    if (!platform::fileExists(startDir + QLatin1Char('/') + name)) {
        showMessage(
            QStringLiteral("Could not find the DD List\rPlease make sure you have run the "
                           "installation\rand that file DD.YVT  exists."));
        return;
    }
    // By the bare name: the start folder is the current directory at the first show.
    platform::TextFileReader file(name);
    // Catalogue lines hold some 80 characters; a file of shorter ones still grows the table.
    catalogue.reserve(static_cast<int>(std::min<qint64>(Catalogue::kMaxEntries, file.size() / 64)));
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
