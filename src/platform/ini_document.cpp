#include "ini_document.h"

#include <limits>
#include <stdexcept>

#include "ini_syntax.h"

namespace platform::ini {

// A quoted name is spelt out into the buffer.
NameView Document::nameOf(const Entry& e, QString& buffer) const {
    const QByteArrayView spelt = store(e).sliced(e.nameAt, e.nameLength);
    if (e.quoted) {
        buffer = decoded(unquoted(spelt), e.coding);
        return NameView::ofText(buffer);
    }
    NameView n;
    n.bytes = spelt;
    n.coding = e.coding;
    return n;
}

qint32 Document::find(quint64 hash, const NameView& name, bool header, qint32 section) const {
    for (qint32 i = index_.value(hash) - 1; i >= 0; i = entries_[size_t(i)].sameHash) {
        const Entry& e = entries_[size_t(i)];
        QString buffer;
        if (e.header == header && (header || e.section == section) && nameOf(e, buffer) == name) return i;
    }
    return -1;
}

qint32 Document::findOrLink(quint64 hash, qint32 entry) {
    qint32& slot = index_[hash];
    Entry& e = entries_[size_t(entry)];
    QString buffer;
    const NameView name = nameOf(e, buffer);
    for (qint32 i = slot - 1; i >= 0; i = entries_[size_t(i)].sameHash) {
        const Entry& other = entries_[size_t(i)];
        QString otherBuffer;
        if (other.header == e.header && (e.header || other.section == e.section) &&
            nameOf(other, otherBuffer) == name)
            return i;
    }
    e.sameHash = slot - 1;
    slot = entry + 1;
    return entry;
}

QByteArrayView Document::valueBytes(const Entry& e) const {
    const char* d = store(e).data();
    qsizetype from = skipBlanks(d, e.valueAt, e.to);
    qsizetype to = trimEnd(d, from, e.to);
    if (to - from >= 2 && d[from] == d[to - 1] && (d[from] == '"' || d[from] == '\'')) {
        ++from;
        --to;
    }
    return QByteArrayView(d + from, to - from);
}

QString Document::valueOf(const Entry& e) const { return decoded(valueBytes(e), e.coding); }

bool Document::valueIs(const Entry& e, QStringView value) const {
    const QByteArrayView bytes = valueBytes(e);
    bool ascii = true;
    for (const char c : bytes) ascii &= uchar(c) < 0x80;
    if (!ascii) return valueOf(e) == value;
    if (bytes.size() != value.size()) return false;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (char16_t(bytes[i]) != value[i].unicode()) return false;
    }
    return true;
}

qint32 Document::findSection(QStringView name) const {
    if (lastSection_ >= 0 && name == lastSectionName_) return lastSection_;
    const NameView n = NameView::ofText(name);
    const qint32 found = find(sectionHash(n.hash()), n, true, 0);
    if (found >= 0) {
        lastSection_ = found;
        lastSectionName_ = name.toString();
    }
    return found;
}

qint32 Document::findKey(qint32 section, const NameView& name) const {
    const auto next = size_t(lastKey_ + 1);
    if (next < entries_.size()) {
        const Entry& e = entries_[next];
        QString buffer;
        if (!e.header && e.section == section && nameOf(e, buffer) == name) return lastKey_ = qint32(next);
    }
    const qint32 found = find(keyHash(name.hash(), section), name, false, section);
    if (found >= 0) lastKey_ = found;
    return found;
}

std::optional<QString> Document::value(QStringView section, QStringView key) const {
    QString sectionBuffer;
    QString keyBuffer;
    const QStringView s = storedForm(section, true, sectionBuffer);
    const QStringView k = storedForm(key, true, keyBuffer);
    const qint32 found = findSection(s);
    if (found < 0) return std::nullopt;
    const qint32 e = findKey(entries_[size_t(found)].section, NameView::ofText(k));
    if (e < 0) return std::nullopt;
    return valueOf(entries_[size_t(e)]);
}

void Document::setValue(QStringView section, QStringView key, QStringView value) {
    QString sectionBuffer;
    QString keyBuffer;
    QString valueBuffer;
    const QStringView s = storedForm(section, true, sectionBuffer, generalised_);
    const QStringView k = storedForm(key, true, keyBuffer, generalised_);
    const QStringView v = storedForm(value, false, valueBuffer, generalised_);
    const qint32 found = findSection(s);
    const qint32 sectionIndex = found >= 0 ? entries_[size_t(found)].section : addSection(s);
    const NameView n = NameView::ofText(k);
    const qint32 e = findKey(sectionIndex, n);
    // A value read back as it was stays as it is, even with what a new one could not hold.
    if (e < 0) {
        addKey(sectionIndex, k, v, keyHash(n.hash(), sectionIndex));
    } else if (!valueIs(entries_[size_t(e)], value) && !valueIs(entries_[size_t(e)], v)) {
        rewrite(entries_[size_t(e)], v);
    }
}

Coding Document::codingFor(Coding lineCoding) const {
    if (generalised_) return Coding::Utf8;
    return lineCoding == Coding::Windows1252 || (saw1252_ && !sawUtf8_) ? Coding::Windows1252 : Coding::Utf8;
}

Coding Document::appendLine(Coding preferred, std::initializer_list<QStringView> parts, qint32* starts) {
    const qsizetype begin = arena_.size();
    Coding used = Coding::Utf8;
    if (preferred == Coding::Windows1252) {
        bool fits = true;
        qint32* at = starts;
        for (const QStringView part : parts) {
            *at++ = qint32(arena_.size());
            if (!(fits = appendWindows1252(part, arena_))) break;
        }
        // A line that would read as UTF-8 is no Windows-1252 line.
        bool high = false;
        for (qsizetype i = begin; fits && i < arena_.size(); ++i) high |= uchar(arena_[i]) >= 0x80;
        if (fits && !(high && isUtf8(arena_.constData() + begin, arena_.constData() + arena_.size()))) {
            used = Coding::Windows1252;
        } else {
            arena_.truncate(begin);
        }
    }
    if (used == Coding::Utf8) {
        for (const QStringView part : parts) {
            *starts++ = qint32(arena_.size());
            appendUtf8(part, arena_);
        }
    }
    if (arena_.size() > std::numeric_limits<qint32>::max() / 2) throw std::length_error("INI text too long");
    return used;
}

// Parts: what comes before the name, the name as spelt, then the rest.
Document::Entry Document::addedLine(qint32 section, bool header, QStringView name,
                                    std::initializer_list<QStringView> parts) {
    Entry e;
    e.header = header;
    e.inArena = true;
    e.section = section;
    e.quoted = parts.begin()[1].size() != name.size();
    qint32 starts[4];
    e.from = qint32(arena_.size());
    e.coding = appendLine(codingFor(Coding::Utf8), parts, starts);
    e.to = qint32(arena_.size());
    e.nameAt = starts[1];
    e.nameLength = starts[2] - starts[1];
    e.valueAt = starts[parts.size() - 1];
    return e;
}

qint32 Document::addSection(QStringView name) {
    const auto section = qint32(sections_.size());
    const auto index = qint32(entries_.size());
    QString buffer;
    entries_.push_back(addedLine(section, true, name, {u"[", encodedSection(name, buffer), u"]"}));
    findOrLink(sectionHash(NameView::ofText(name).hash()), index);
    sections_.push_back(Section{index, -1, -1, -1});
    return section;
}

void Document::addKey(qint32 section, QStringView key, QStringView value, quint64 hash) {
    QString keyBuffer;
    QString valueBuffer;
    Entry e = addedLine(section, false, key,
                        {u"", encodedKey(key, keyBuffer), u"=", encodedValue(value, valueBuffer)});
    const auto index = qint32(entries_.size());
    qint32& slot = index_[hash];
    e.sameHash = slot - 1;
    slot = index + 1;
    entries_.push_back(e);
    Section& s = sections_[size_t(section)];
    if (s.lastAdded >= 0) {
        entries_[size_t(s.lastAdded)].nextAdded = index;
    } else {
        s.firstAdded = index;
    }
    s.lastAdded = index;
}

void Document::rewrite(Entry& e, QStringView value) {
    const QByteArrayView line = store(e);
    const qsizetype nameEnd = e.nameAt + e.nameLength;
    // The line up to its value keeps its text; when the coding stays, its bytes too.
    const QString lead = decoded(line.sliced(e.from, e.nameAt - e.from), e.coding);
    QString name = decoded(line.sliced(e.nameAt, e.nameLength), e.coding);
    const QString mid = decoded(line.sliced(nameEnd, e.valueAt - nameEnd), e.coding);
    if (!e.quoted && name.startsWith(u'"')) {
        // It was read as it stands only because its quotes did not close; the new
        // value could close them and make another name of it.
        name = quotedName(name);
        e.quoted = true;
    }
    QString valueBuffer;
    qint32 starts[4];
    const qint32 from = qint32(arena_.size());
    e.coding = appendLine(codingFor(e.coding), {lead, name, mid, encodedValue(value, valueBuffer)}, starts);
    e.inArena = true;
    e.from = from;
    e.to = qint32(arena_.size());
    e.nameAt = starts[1];
    e.nameLength = starts[2] - starts[1];
    e.valueAt = starts[3];
}

}  // namespace platform::ini
