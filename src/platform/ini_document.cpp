#include "ini_document.h"

#include <QHashSeed>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace platform::ini {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

// Characters that end a line for this reader or for other readers of the file.
bool breaksLine(char16_t u) { return (u < 0x20 && u != u'\t') || u == 0x85 || u == 0x2028 || u == 0x2029; }

qsizetype skipBlanks(const char* d, qsizetype i, qsizetype end) {
    while (i < end && isBlank(d[i])) ++i;
    return i;
}

qsizetype trimEnd(const char* d, qsizetype from, qsizetype end) {
    while (end > from && isBlank(d[end - 1])) --end;
    return end;
}

// A name or value as it is stored: line breaks as blanks, lone surrogates as
// U+FFFD unless kept (UTF-16 holds them), names without surrounding blanks.
// Gives a view of text or of buffer.
QStringView storedForm(QStringView text, bool trim, QString& buffer, bool keepSurrogates = false) {
    bool clean = true;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (breaksLine(u) || (QChar::isSurrogate(u) && !keepSurrogates)) {
            clean = false;
            break;
        }
    }
    QStringView v = text;
    if (!clean) {
        buffer.resize(text.size());
        char16_t* out = reinterpret_cast<char16_t*>(buffer.data());
        const char16_t* in = text.utf16();
        const qsizetype n = text.size();
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t u = in[i];
            if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(in[i + 1])) {
                out[i] = u;
                out[i + 1] = in[i + 1];
                ++i;
            } else {
                out[i] = breaksLine(u) ? u' ' : QChar::isSurrogate(u) && !keepSurrogates ? u'\uFFFD' : u;
            }
        }
        v = buffer;
    }
    if (trim) {
        while (!v.isEmpty() && (v.front() == u' ' || v.front() == u'\t')) v = v.sliced(1);
        while (!v.isEmpty() && (v.back() == u' ' || v.back() == u'\t')) v.chop(1);
    }
    return v;
}

QString quotedName(QStringView name) {
    QString s;
    s.reserve(name.size() + 2);
    s += u'"';
    for (const QChar c : name) {
        if (c == u'"') s += u'"';
        s += c;
    }
    s += u'"';
    return s;
}

// Keys and sections are quoted only where a plain name would read back as another.
QString encodedKey(QStringView name) {
    const bool plain =
        !name.contains(u'=') && !name.startsWith(u'[') && !name.startsWith(u';') && !name.startsWith(u'"');
    return plain ? name.toString() : quotedName(name);
}

QString encodedSection(QStringView name) {
    const bool plain = !name.contains(u']') && !name.startsWith(u'"');
    return plain ? name.toString() : quotedName(name);
}

bool matchingQuotes(QStringView s) {
    return s.size() >= 2 && s.front() == s.back() && (s.front() == u'"' || s.front() == u'\'');
}

// The reader drops surrounding blanks and one pair of matching quotes, so a value
// that has either goes in double quotes.
QStringView encodedValue(QStringView value, QString& buffer) {
    if (value.isEmpty()) return value;
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    if (!blank(value.front()) && !blank(value.back()) && !matchingQuotes(value)) return value;
    buffer.reserve(value.size() + 2);
    buffer.append(u'"').append(value).append(u'"');
    return buffer;
}

// A name in double quotes with inner quotes doubled, from d[at] == '"' on.
// Gives the index after the closing quote, or -1; the name's bytes go to out.
qsizetype readQuoted(const char* d, qsizetype at, qsizetype end, QByteArray& out) {
    for (qsizetype i = at + 1; i < end; ++i) {
        if (d[i] != '"') {
            out += d[i];
        } else if (i + 1 < end && d[i + 1] == '"') {
            out += '"';
            ++i;
        } else {
            return i + 1;
        }
    }
    return -1;
}

constexpr quint64 kFnvBasis = 14695981039346656037ull;
constexpr quint64 kFnvPrime = 1099511628211ull;

quint64 mixed(quint64 h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    return h;
}

// Per run, so that no file can be made of names that all hash alike.
quint64 seed() {
    static const quint64 value = mixed(quint64(size_t(QHashSeed::globalSeed())) | 1);
    return value;
}

quint64 sectionHash(quint64 name) { return mixed(name); }
quint64 keyHash(quint64 name, qint32 section) {
    return mixed(name ^ (quint64(section) + 1) * 0x9E3779B97F4A7C15ull);
}

}  // namespace

struct Document::Name {
    QByteArrayView bytes;
    QStringView text;
    Coding coding = Coding::Utf8;
    bool isText = false;

    static Name ofText(QStringView t) {
        Name n;
        n.text = t;
        n.isText = true;
        return n;
    }

    qsizetype size() const { return isText ? text.size() : bytes.size(); }
    char16_t at(qsizetype i) const { return isText ? text[i].unicode() : char16_t(uchar(bytes[i])); }

    // Printable ASCII without surrounding blanks: folded by lower-casing alone.
    bool simple() const {
        const qsizetype n = size();
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t u = at(i);
            if (u < 0x20 || u > 0x7E) return false;
        }
        return n == 0 || (at(0) != u' ' && at(n - 1) != u' ');
    }

    static char16_t lower(char16_t u) { return u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u; }

    // The name in its stored form, case folded: what lookups compare.
    QString folded() const {
        QString buffer;
        const QString decodedText = isText ? QString() : decoded(bytes, coding);
        const QStringView stored = storedForm(isText ? text : QStringView(decodedText), true, buffer);
        QString out;
        out.reserve(stored.size());
        for (qsizetype i = 0; i < stored.size(); ++i) {
            char32_t c = stored[i].unicode();
            if (QChar::isHighSurrogate(c) && i + 1 < stored.size())
                c = QChar::surrogateToUcs4(char16_t(c), stored[++i].unicode());
            c = QChar::toCaseFolded(c);
            if (QChar::requiresSurrogates(c)) {
                out.append(QChar(QChar::highSurrogate(c))).append(QChar(QChar::lowSurrogate(c)));
            } else {
                out.append(QChar(char16_t(c)));
            }
        }
        return out;
    }

    quint64 hash() const {
        quint64 h = kFnvBasis ^ seed();
        if (simple()) {
            const qsizetype n = size();
            for (qsizetype i = 0; i < n; ++i) h = (h ^ lower(at(i))) * kFnvPrime;
        } else {
            for (const QChar c : folded()) h = (h ^ c.unicode()) * kFnvPrime;
        }
        return h;
    }

    bool operator==(const Name& other) const {
        if (simple() && other.simple()) {
            const qsizetype n = size();
            if (n != other.size()) return false;
            for (qsizetype i = 0; i < n; ++i) {
                if (lower(at(i)) != lower(other.at(i))) return false;
            }
            return true;
        }
        return folded() == other.folded();
    }
};

bool Document::sameName(QStringView a, QStringView b) { return Name::ofText(a) == Name::ofText(b); }

Document::Document(QByteArray text, bool generalisedUtf8)
    : text_(std::move(text)), generalised_(generalisedUtf8) {
    if (text_.size() > std::numeric_limits<qint32>::max() / 2) throw std::length_error("INI text too long");
    parse();
}

void Document::parse() {
    const char* d = text_.constData();
    const qsizetype n = text_.size();
    qint32 current = -1;  // none before the first header and in a repeated section
    for (qsizetype pos = 0; pos < n;) {
        const qsizetype start = pos;
        bool high = false;
        while (pos < n) {
            const char c = d[pos];
            if (isLineEnd(c)) break;
            high |= uchar(c) >= 0x80;
            ++pos;
        }
        const qsizetype end = pos;
        if (pos < n && d[pos] == '\r') ++pos;
        if (pos < n && d[pos] == '\n') ++pos;
        if (lineEnd_.isEmpty() && pos > end) lineEnd_ = text_.sliced(end, pos - end);
        Coding coding = Coding::Utf8;
        if (high && !generalised_) {
            if (isUtf8(d + start, d + end)) {
                sawUtf8_ = true;
            } else {
                coding = Coding::Windows1252;
                saw1252_ = true;
            }
        }
        parseLine(start, end, pos, coding, current);
    }
    readEntries_ = qint32(entries_.size());
    readSections_ = qint32(sections_.size());
}

void Document::parseLine(qsizetype start, qsizetype end, qsizetype next, Coding coding, qint32& current) {
    const char* d = text_.constData();
    const qsizetype first = skipBlanks(d, start, end);
    if (first == end) return;
    const char lead = d[first];
    if (lead != '[' && (current < 0 || lead == ';')) return;

    Entry e;
    e.readFrom = e.from = qint32(start);
    e.readTo = e.to = qint32(end);
    e.coding = coding;
    const bool header = lead == '[';
    const char stop = header ? ']' : '=';
    const qsizetype nameFrom = header ? skipBlanks(d, first + 1, end) : first;
    QByteArray quotedBytes;
    qsizetype closed = -1;
    if (nameFrom < end && d[nameFrom] == '"') {
        closed = readQuoted(d, nameFrom, end, quotedBytes);
        if (closed >= 0) closed = skipBlanks(d, closed, end);
    }
    if (closed >= 0 && closed < end && d[closed] == stop) {
        e.quoted = true;
        e.nameAt = qint32(quoted_.size());
        quoted_.push_back(decoded(quotedBytes, coding));
        e.valueAt = qint32(closed + 1);
    } else {
        const void* found = std::memchr(d + nameFrom, stop, size_t(end - nameFrom));
        if (!found) return;
        const qsizetype stopAt = static_cast<const char*>(found) - d;
        e.nameAt = qint32(nameFrom);
        e.nameLength = qint32(trimEnd(d, nameFrom, stopAt) - nameFrom);
        e.valueAt = qint32(stopAt + 1);
    }

    const quint64 nameHash = nameOf(e).hash();
    const auto index = qint32(entries_.size());
    if (header) {
        e.header = true;
        e.section = qint32(sections_.size());
        entries_.push_back(e);
        if (findOrLink(sectionHash(nameHash), index) != index) {
            entries_.pop_back();
            if (e.quoted) quoted_.pop_back();
            current = -1;
            return;
        }
        Section& s = sections_.emplace_back();
        s.header = index;
        s.insertAt = qint32(next);
        current = e.section;
        return;
    }
    e.section = current;
    entries_.push_back(e);
    if (findOrLink(keyHash(nameHash, current), index) != index) {
        entries_.pop_back();
        if (e.quoted) quoted_.pop_back();
    }
    sections_[size_t(current)].insertAt = qint32(next);
}

Document::Name Document::nameOf(const Entry& e) const {
    if (e.quoted) return Name::ofText(quoted_[size_t(e.nameAt)]);
    Name n;
    n.bytes = store(e).sliced(e.nameAt, e.nameLength);
    n.coding = e.coding;
    return n;
}

qint32 Document::find(quint64 hash, const Name& name, bool header, qint32 section) const {
    for (qint32 i = index_.value(hash, 0) - 1; i >= 0; i = entries_[size_t(i)].sameHash) {
        const Entry& e = entries_[size_t(i)];
        if (e.header == header && (header || e.section == section) && nameOf(e) == name) return i;
    }
    return -1;
}

qint32 Document::findOrLink(quint64 hash, qint32 entry) {
    qint32& slot = index_[hash];
    Entry& e = entries_[size_t(entry)];
    const Name name = nameOf(e);
    for (qint32 i = slot - 1; i >= 0; i = entries_[size_t(i)].sameHash) {
        const Entry& other = entries_[size_t(i)];
        if (other.header == e.header && (e.header || other.section == e.section) && nameOf(other) == name)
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
    const Name n = Name::ofText(name);
    return find(sectionHash(n.hash()), n, true, 0);
}

std::optional<QString> Document::value(QStringView section, QStringView key) const {
    QString sectionBuffer;
    QString keyBuffer;
    const QStringView s = storedForm(section, true, sectionBuffer);
    const QStringView k = storedForm(key, true, keyBuffer);
    const qint32 found = findSection(s);
    if (found < 0) return std::nullopt;
    const qint32 sectionIndex = entries_[size_t(found)].section;
    const Name n = Name::ofText(k);
    const qint32 e = find(keyHash(n.hash(), sectionIndex), n, false, sectionIndex);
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
    const Name n = Name::ofText(k);
    const quint64 hash = keyHash(n.hash(), sectionIndex);
    const qint32 e = find(hash, n, false, sectionIndex);
    if (e < 0) {
        addKey(sectionIndex, k, v, hash);
    } else if (!valueIs(entries_[size_t(e)], v)) {
        rewrite(entries_[size_t(e)], v);
    }
}

Coding Document::codingFor(Coding lineCoding) const {
    if (generalised_) return Coding::Utf8;
    return lineCoding == Coding::Windows1252 || (saw1252_ && !sawUtf8_) ? Coding::Windows1252 : Coding::Utf8;
}

Coding Document::appendLine(Coding preferred, std::initializer_list<QStringView> parts, qint32* starts) {
    const qsizetype begin = arena_.size();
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
            checkArena();
            return Coding::Windows1252;
        }
        arena_.truncate(begin);
    }
    for (const QStringView part : parts) {
        *starts++ = qint32(arena_.size());
        appendUtf8(part, arena_);
    }
    checkArena();
    return Coding::Utf8;
}

void Document::checkArena() const {
    if (arena_.size() > std::numeric_limits<qint32>::max() / 2) throw std::length_error("INI text too long");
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
    e.valueAt = starts[parts.size() - 1];
    if (e.quoted) {
        e.nameAt = qint32(quoted_.size());
        quoted_.push_back(name.toString());
    } else {
        e.nameAt = starts[1];
        e.nameLength = starts[2] - starts[1];
    }
    return e;
}

qint32 Document::addSection(QStringView name) {
    const auto section = qint32(sections_.size());
    const auto index = qint32(entries_.size());
    entries_.push_back(addedLine(section, true, name, {u"[", encodedSection(name), u"]"}));
    findOrLink(sectionHash(Name::ofText(name).hash()), index);
    sections_.push_back(Section{index, -1, -1, -1});
    return section;
}

void Document::addKey(qint32 section, QStringView key, QStringView value, quint64 hash) {
    QString valueBuffer;
    Entry e = addedLine(section, false, key, {u"", encodedKey(key), u"=", encodedValue(value, valueBuffer)});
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
    QString valueBuffer;
    const QStringView spelt = encodedValue(value, valueBuffer);
    const qsizetype nameEnd = e.quoted ? e.valueAt : e.nameAt + e.nameLength;
    // The line up to its value keeps its text; when the coding stays, its bytes too.
    const QString lead = decoded(line.sliced(e.from, (e.quoted ? e.valueAt : e.nameAt) - e.from), e.coding);
    const QString name = e.quoted ? QString() : decoded(line.sliced(e.nameAt, e.nameLength), e.coding);
    const QString mid = decoded(line.sliced(nameEnd, e.valueAt - nameEnd), e.coding);
    qint32 starts[4];
    const qint32 from = qint32(arena_.size());
    e.coding = appendLine(codingFor(e.coding), {lead, name, mid, spelt}, starts);
    e.inArena = true;
    e.from = from;
    e.to = qint32(arena_.size());
    if (!e.quoted) {
        e.nameAt = starts[1];
        e.nameLength = starts[2] - starts[1];
    }
    e.valueAt = starts[3];
}

QByteArray Document::render() const {
    const QByteArray eol = lineEnd_.isEmpty() ? QByteArray("\r\n") : lineEnd_;
    QByteArray out;
    out.reserve(text_.size() + arena_.size() + (qsizetype(entries_.size()) - readEntries_ + 1) * eol.size());
    const auto putLine = [&](const Entry& e) { out.append(store(e).sliced(e.from, e.to - e.from)); };
    const auto endLine = [&] {
        if (!out.isEmpty() && !isLineEnd(out.back())) out.append(eol);
    };
    qsizetype cursor = 0;
    const auto putAdded = [&](const Section& s) {
        if (s.firstAdded < 0) return;
        out.append(QByteArrayView(text_).sliced(cursor, s.insertAt - cursor));
        cursor = s.insertAt;
        endLine();
        for (qint32 i = s.firstAdded; i >= 0; i = entries_[size_t(i)].nextAdded) {
            putLine(entries_[size_t(i)]);
            out.append(eol);
        }
    };
    for (qint32 i = 0; i < readEntries_; ++i) {
        const Entry& e = entries_[size_t(i)];
        if (e.header && e.section > 0) putAdded(sections_[size_t(e.section - 1)]);
        out.append(QByteArrayView(text_).sliced(cursor, e.readFrom - cursor));
        putLine(e);
        cursor = e.readTo;
    }
    if (readSections_ > 0) putAdded(sections_[size_t(readSections_ - 1)]);
    out.append(QByteArrayView(text_).sliced(cursor));
    for (size_t s = size_t(readSections_); s < sections_.size(); ++s) {
        endLine();
        putLine(entries_[size_t(sections_[s].header)]);
        out.append(eol);
        for (qint32 i = sections_[s].firstAdded; i >= 0; i = entries_[size_t(i)].nextAdded) {
            putLine(entries_[size_t(i)]);
            out.append(eol);
        }
    }
    return out;
}

std::vector<Document::Item> Document::items() const {
    std::vector<Item> out;
    const auto nameText = [&](const Entry& e) {
        return e.quoted ? quoted_[size_t(e.nameAt)]
                        : decoded(store(e).sliced(e.nameAt, e.nameLength), e.coding);
    };
    for (const Section& s : sections_) {
        const QString section = nameText(entries_[size_t(s.header)]);
        for (qint32 i = s.header + 1; i < readEntries_ && !entries_[size_t(i)].header; ++i) {
            out.push_back({section, nameText(entries_[size_t(i)]), valueOf(entries_[size_t(i)])});
        }
        for (qint32 i = s.firstAdded; i >= 0; i = entries_[size_t(i)].nextAdded)
            out.push_back({section, nameText(entries_[size_t(i)]), valueOf(entries_[size_t(i)])});
    }
    return out;
}

}  // namespace platform::ini
