#include "sheet/catalogue.h"

#include "platform/dialogs.h"

void Catalogue::clear() {
    DDList.clear();
    lastByCode_.clear();
}

TDDRecord& Catalogue::append() {
    DDList.emplace_back();
    return DDList.back();
}

void Catalogue::fillLast(const QByteArray& line) {
    DDList.back() = parseLine(line);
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
    if (heightIndex < 0 || heightIndex > 4) return nullptr;
    const auto it = lastByCode_.constFind(code);
    if (it == lastByCode_.constEnd()) return nullptr;
    return &fieldFor(DDList[static_cast<size_t>(*it)], heightIndex);
}

TDDRecord Catalogue::parseLine(const QByteArray&) { return {}; }

void LoadCatalogue(Catalogue& catalogue, const QString&, platform::Dialogs&) { catalogue.clear(); }
