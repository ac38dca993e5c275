#include "inifile.h"

#include "errors.h"
#include "numbers.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <algorithm>
#include <deque>
#include <optional>
#include <vector>

namespace platform {

namespace {

constexpr qsizetype kMaxValueLength = 2047;
// A bigger file is not read; writing is then refused so that its text is not lost.
// It also keeps every offset into the text within 32 bits.
constexpr qint64 kMaxFileSize = 64ll * 1024 * 1024;
// Sections and distinct keys kept in memory; a file with more is treated like one that
// cannot be read. The program itself writes two sections and at most 800,004 keys.
constexpr qsizetype kMaxSections = 100'000;
constexpr qsizetype kMaxKeys = 2'000'000;
constexpr qint64 kReadChunk = 1024 * 1024;

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

// Characters that end a line for this reader or for other readers of the file.
bool breaksLine(char16_t u) { return (u < 0x20 && u != u'\t') || u == 0x85 || u == 0x2028 || u == 0x2029; }

QStringView trimmedBlanks(QStringView s) {
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && isBlank(s[begin])) ++begin;
    while (end > begin && isBlank(s[end - 1])) --end;
    return s.mid(begin, end - begin);
}

QString oneLine(const QString& text) {
    const auto* begin = reinterpret_cast<const char16_t*>(text.constData());
    const char16_t* end = begin + text.size();
    const char16_t* at = begin;
    while (at < end && !breaksLine(*at)) ++at;
    if (at == end) return text;
    QString s = text;
    char16_t* chars = reinterpret_cast<char16_t*>(s.data());
    for (qsizetype i = at - begin; i < s.size(); ++i) {
        if (breaksLine(chars[i])) chars[i] = u' ';
    }
    return s;
}

// A name as it is stored: line breaks as blanks, no surrounding blanks.
QString normalName(const QString& name) {
    const QString s = oneLine(name);
    const QStringView trimmed = trimmedBlanks(s);
    return trimmed.size() == s.size() ? s : trimmed.toString();
}

// The characters of a name as they are matched: the stored form, case folded.
class NameReader {
public:
    explicit NameReader(QStringView name) : p_(name.utf16()), end_(p_ + name.size()) {
        while (p_ < end_ && blankOrBreak(*p_)) ++p_;
        while (end_ > p_ && blankOrBreak(end_[-1])) --end_;
    }
    bool atEnd() const { return p_ >= end_; }
    char32_t next() {
        const char16_t u = *p_++;
        if (u < 0x80) return u >= u'A' && u <= u'Z' ? char32_t(u + 32) : u < 0x20 && u != u'\t' ? U' ' : u;
        if (QChar::isHighSurrogate(u) && p_ < end_ && QChar::isLowSurrogate(*p_))
            return QChar::toCaseFolded(QChar::surrogateToUcs4(u, *p_++));
        return breaksLine(u) ? U' ' : QChar::toCaseFolded(char32_t(u));
    }

private:
    static bool blankOrBreak(char16_t u) { return u == u' ' || u == u'\t' || breaksLine(u); }
    const char16_t* p_;
    const char16_t* end_;
};

quint32 nameHash(QStringView name) {
    quint64 h = 14695981039346656037ull;
    for (NameReader r(name); !r.atEnd();) h = (h ^ r.next()) * 1099511628211ull;
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    return quint32(h);
}

bool sameName(QStringView a, QStringView b) {
    if (a == b) return true;
    NameReader x(a);
    NameReader y(b);
    while (!x.atEnd() && !y.atEnd()) {
        if (x.next() != y.next()) return false;
    }
    return x.atEnd() && y.atEnd();
}

// Names to positions, by open addressing over stored hashes, so that a lookup
// allocates nothing and compares names only when their hashes agree.
class NameIndex {
public:
    template <typename NameOf>
    qsizetype find(QStringView name, quint32 hash, const NameOf& nameOf) const {
        if (slots_.empty()) return -1;
        const size_t mask = slots_.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            const Slot& slot = slots_[i];
            if (slot.value < 0) return -1;
            if (slot.hash == hash && sameName(nameOf(slot.value), name)) return slot.value;
        }
    }

    // The name must not be in the index yet.
    void insert(quint32 hash, qsizetype value) {
        if ((used_ + 1) * 2 > slots_.size()) grow();
        place(hash, qint32(value));
        ++used_;
    }

private:
    struct Slot {
        quint32 hash = 0;
        qint32 value = -1;
    };

    void place(quint32 hash, qint32 value) {
        const size_t mask = slots_.size() - 1;
        size_t i = hash & mask;
        while (slots_[i].value >= 0) i = (i + 1) & mask;
        slots_[i] = Slot{hash, value};
    }

    void grow() {
        std::vector<Slot> old(std::max<size_t>(16, slots_.size() * 2));
        old.swap(slots_);
        for (const Slot& slot : old) {
            if (slot.value >= 0) place(slot.hash, slot.value);
        }
    }

    std::vector<Slot> slots_;
    size_t used_ = 0;
};

QString quoted(const QString& name) {
    QString s = name;
    s.replace(u'"', QStringLiteral("\"\""));
    return u'"' + s + u'"';
}

// A name in double quotes with inner quotes doubled, starting at s[0] == '"'.
// Gives the name and the index after its closing quote.
std::optional<std::pair<QString, qsizetype>> readQuoted(QStringView s) {
    QString name;
    for (qsizetype i = 1; i < s.size(); ++i) {
        if (s[i] != u'"') {
            name += s[i];
        } else if (i + 1 < s.size() && s[i + 1] == u'"') {
            name += u'"';
            ++i;
        } else {
            return std::make_pair(name, i + 1);
        }
    }
    return std::nullopt;
}

qsizetype skipBlanks(QStringView s, qsizetype i) {
    const char16_t* chars = s.utf16();
    while (i < s.size() && (chars[i] == u' ' || chars[i] == u'\t')) ++i;
    return i;
}

// Quoted only where a plain name would not read back as the same name.
QString encodeKey(const QString& name) {
    const bool plain =
        !name.contains(u'=') && !(name.startsWith(u'[') || name.startsWith(u';') || name.startsWith(u'"'));
    return plain ? name : quoted(name);
}

QString encodeSection(const QString& name) {
    const bool plain = !name.contains(u']') && !name.startsWith(u'"');
    return u'[' + (plain ? name : quoted(name)) + u']';
}

// The reader drops surrounding blanks and one pair of surrounding quotes, so a
// value that has either is put in quotes.
QString encodeValue(const QString& value) {
    const QString s = oneLine(value);
    if (s.isEmpty()) return s;
    const bool inQuotes = s.size() >= 2 && s.front() == u'"' && s.back() == u'"';
    if (isBlank(s.front()) || isBlank(s.back()) || inQuotes) return u'"' + s + u'"';
    return s;
}

QString decodeValue(QStringView text) {
    QStringView v = trimmedBlanks(text);
    if (v.size() >= 2 && v.front() == u'"' && v.back() == u'"') v = v.mid(1, v.size() - 2);
    if (v.size() > kMaxValueLength) {
        qsizetype n = kMaxValueLength;
        if (v[n - 1].isHighSurrogate()) --n;
        v = v.left(n);
    }
    return v.toString();
}

std::optional<QString> sectionName(QStringView line) {
    const qsizetype open = skipBlanks(line, 0);
    if (open >= line.size() || line[open] != u'[') return std::nullopt;
    const qsizetype start = skipBlanks(line, open + 1);
    if (start < line.size() && line[start] == u'"') {
        if (const auto q = readQuoted(line.mid(start))) {
            const qsizetype close = skipBlanks(line, start + q->second);
            if (close < line.size() && line[close] == u']') return q->first;
        }
    }
    const qsizetype close = line.indexOf(u']', open + 1);
    if (close < 0) return std::nullopt;
    return line.mid(open + 1, close - open - 1).toString();
}

struct KeyLine {
    qsizetype nameFrom;  // in the line; -1 when the name is quoted
    qsizetype nameLength;
    QString quotedName;
    qsizetype valueFrom;
};

std::optional<KeyLine> keyLine(QStringView line) {
    const qsizetype start = skipBlanks(line, 0);
    if (start >= line.size() || line[start] == u'[' || line[start] == u';') return std::nullopt;
    if (line[start] == u'"') {
        if (auto q = readQuoted(line.mid(start))) {
            const qsizetype eq = skipBlanks(line, start + q->second);
            if (eq < line.size() && line[eq] == u'=') return KeyLine{-1, 0, std::move(q->first), eq + 1};
        }
    }
    const qsizetype eq = line.indexOf(u'=', start);
    if (eq < 0) return std::nullopt;
    return KeyLine{start, eq - start, {}, eq + 1};
}

qsizetype lineEnd(QStringView text, qsizetype pos) {
    const char16_t* chars = text.utf16();
    while (pos < text.size() && chars[pos] != u'\r' && chars[pos] != u'\n') ++pos;
    return pos;
}

// After the line end at `end`: CR, LF or CR LF.
qsizetype nextLine(QStringView text, qsizetype end) {
    const char16_t* chars = text.utf16();
    if (end < text.size() && chars[end] == u'\r') ++end;
    if (end < text.size() && chars[end] == u'\n') ++end;
    return end;
}

QString fromWindows1252(QByteArrayView bytes) {
    // 0x80 to 0x9F; the five unassigned codes keep their own value, as Windows maps them.
    static constexpr char16_t high[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    };
    QString s(bytes.size(), Qt::Uninitialized);
    QChar* out = s.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        out[i] = QChar(b >= 0x80 && b < 0xA0 ? high[b - 0x80] : char16_t(b));
    }
    return s;
}

QString decodeFile(QByteArrayView bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes = bytes.sliced(3);
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8(bytes);
    if (!utf8.hasError()) return text;
    return fromWindows1252(bytes);
}

}  // namespace

struct IniFile::Impl {
    // A header or key line that can be read or written. The other lines (blank
    // lines, comments, repeated sections and keys, lines before the first header)
    // are kept only as the text between entries. Offsets are into the text read,
    // which the size limit keeps within 32 bits.
    struct Entry {
        qint32 from = -1;  // the line in the text read; -1 for an added line
        qint32 length = 0;
        qint32 valueFrom = -1;  // in key lines: where the value starts in the line
        qint32 nameFrom = 0;    // where a key's name is in the text read, unless `name` is set
        qint32 nameLength = 0;
        qint32 name = -1;  // index into `texts`: the name of an added or quoted key
        qint32 text = -1;  // index into `texts`: the line as written; -1 while as read
    };
    struct Section {
        QString name;
        std::vector<Entry> entries;  // [0] is the header, then the keys read, then the keys added
        qsizetype readCount = 0;
        qsizetype insertAt = -1;  // where in the text read added keys go: after the last key line
        qsizetype end = -1;       // where in the text read the section ends
        NameIndex keys;
    };

    bool loaded = false;
    bool unreadable = false;
    bool changed = false;
    QString content;
    std::vector<Section> sections;  // those read, in file order, then those added
    NameIndex sectionIndex;
    std::deque<QString> texts;  // grows without moving what it holds

    QStringView text(const Entry& e) const {
        return e.text >= 0 ? QStringView(texts[e.text]) : QStringView(content).mid(e.from, e.length);
    }
    QStringView name(const Entry& e) const {
        return e.name >= 0 ? QStringView(texts[e.name]) : QStringView(content).mid(e.nameFrom, e.nameLength);
    }
    qint32 addText(QString s) {
        texts.push_back(std::move(s));
        return qint32(texts.size() - 1);
    }
    qsizetype findSection(QStringView section) const {
        return sectionIndex.find(section, nameHash(section),
                                 [this](qsizetype i) { return QStringView(sections[i].name); });
    }
    qsizetype findKey(const Section& section, QStringView key, quint32 hash) const {
        return section.keys.find(key, hash, [&](qsizetype i) { return name(section.entries[i]); });
    }

    void load(const QString& fileName);
    bool parse();
    const Entry* find(const QString& section, const QString& key) const;
    void write(const QString& section, const QString& key, const QString& value);
    QByteArray render() const;
};

void IniFile::Impl::load(const QString& fileName) {
    loaded = true;
    const QFileInfo info(fileName);
    if (!info.exists()) return;
    // A folder, a device or a pipe under this name is never read (a pipe would block).
    QFile file(fileName);
    if (!info.isFile() || info.size() > kMaxFileSize || !file.open(QIODevice::ReadOnly)) {
        unreadable = true;
        return;
    }
    QByteArray bytes;
    while (true) {
        const QByteArray chunk = file.read(kReadChunk);
        if (chunk.isEmpty()) break;
        bytes += chunk;
        if (bytes.size() > kMaxFileSize) break;
    }
    if (file.error() != QFileDevice::NoError || bytes.size() > kMaxFileSize) {
        unreadable = true;
        return;
    }
    content = decodeFile(bytes);
    bytes.clear();
    if (!parse()) {
        unreadable = true;
        content = QString();
        sections = {};
        sectionIndex = NameIndex();
        texts = {};
    }
}

// False when the file holds more sections or keys than are kept in memory.
bool IniFile::Impl::parse() {
    const QStringView all(content);
    Section* current = nullptr;  // null before the first header and in repeated sections
    qsizetype keyCount = 0;
    for (qsizetype pos = 0; pos < all.size();) {
        const qsizetype end = lineEnd(all, pos);
        const qsizetype next = nextLine(all, end);
        const QStringView line = all.mid(pos, end - pos);
        Entry entry;
        entry.from = qint32(pos);
        entry.length = qint32(end - pos);
        // Most lines of a big file are blank, comments or keys: only "[" lines can be headers.
        const qsizetype first = skipBlanks(line, 0);
        const bool blank = first == line.size();
        const char16_t lead = blank ? u' ' : line.utf16()[first];
        auto header = lead == u'[' ? sectionName(line) : std::nullopt;
        if (header) {
            current = nullptr;
            if (findSection(*header) < 0) {
                if (qsizetype(sections.size()) == kMaxSections) return false;
                if (!sections.empty()) sections.back().end = pos;
                sectionIndex.insert(nameHash(*header), qsizetype(sections.size()));
                Section& added = sections.emplace_back();
                added.name = std::move(*header);
                added.entries.push_back(entry);
                added.insertAt = next;
                current = &added;
            }
        } else if (current && !blank && lead != u';') {
            if (auto key = keyLine(line)) {
                const bool quoted = key->nameFrom < 0;
                const QStringView keyName =
                    quoted ? QStringView(key->quotedName) : all.mid(pos + key->nameFrom, key->nameLength);
                const quint32 hash = nameHash(keyName);
                if (findKey(*current, keyName, hash) < 0) {
                    if (++keyCount > kMaxKeys) return false;
                    entry.valueFrom = qint32(key->valueFrom);
                    if (quoted) {
                        entry.name = addText(std::move(key->quotedName));
                    } else {
                        entry.nameFrom = qint32(pos + key->nameFrom);
                        entry.nameLength = qint32(key->nameLength);
                    }
                    current->keys.insert(hash, qsizetype(current->entries.size()));
                    current->entries.push_back(entry);
                }
                current->insertAt = next;
            }
        }
        pos = next;
    }
    if (!sections.empty()) sections.back().end = all.size();
    for (Section& section : sections) section.readCount = qsizetype(section.entries.size());
    return true;
}

const IniFile::Impl::Entry* IniFile::Impl::find(const QString& section, const QString& key) const {
    const qsizetype s = findSection(section);
    if (s < 0) return nullptr;
    const Section& found = sections[s];
    const qsizetype k = findKey(found, key, nameHash(key));
    return k < 0 ? nullptr : &found.entries[k];
}

void IniFile::Impl::write(const QString& section, const QString& key, const QString& value) {
    changed = true;
    qsizetype s = findSection(section);
    if (s < 0) {
        s = qsizetype(sections.size());
        sectionIndex.insert(nameHash(section), s);
        Section& added = sections.emplace_back();
        added.name = normalName(section);
        Entry header;
        header.text = addText(encodeSection(added.name));
        added.entries.push_back(header);
        added.readCount = 1;
    }
    Section& target = sections[s];
    const quint32 hash = nameHash(key);
    const qsizetype k = findKey(target, key, hash);
    const QString encodedValue = encodeValue(value);
    if (k >= 0) {
        Entry& entry = target.entries[k];
        const QStringView before = text(entry).left(entry.valueFrom);
        QString replaced;
        replaced.reserve(before.size() + encodedValue.size());
        replaced.append(before).append(encodedValue);
        if (entry.text >= 0) {
            texts[entry.text] = std::move(replaced);
        } else {
            entry.text = addText(std::move(replaced));
        }
        return;
    }
    Entry added;
    const QString keyName = normalName(key);
    const QString encodedKey = encodeKey(keyName);
    QString line;
    line.reserve(encodedKey.size() + 1 + encodedValue.size());
    line.append(encodedKey).append(u'=').append(encodedValue);
    added.valueFrom = qint32(encodedKey.size() + 1);
    added.name = addText(keyName);
    added.text = addText(std::move(line));
    target.keys.insert(hash, qsizetype(target.entries.size()));
    target.entries.push_back(added);
}

QByteArray IniFile::Impl::render() const {
    // Each character read gives at most two, and each line written its text and CR LF.
    qsizetype bound = 2 * content.size() + 2;
    for (const QString& t : texts) bound += t.size() + 2;
    QString out(bound, Qt::Uninitialized);
    char16_t* const begin = reinterpret_cast<char16_t*>(out.data());
    char16_t* o = begin;
    const char16_t* read = reinterpret_cast<const char16_t*>(content.constData());
    const auto putLineEnd = [&] {
        *o++ = u'\r';
        *o++ = u'\n';
    };
    // Text read, with every line ending in CR LF, the last one too.
    const auto putText = [&](qsizetype from, qsizetype to) {
        if (from >= to) return;
        for (qsizetype i = from; i < to; ++i) {
            const char16_t c = read[i];
            if (c == u'\r' || c == u'\n') {
                putLineEnd();
                if (c == u'\r' && i + 1 < to && read[i + 1] == u'\n') ++i;
            } else {
                *o++ = c;
            }
        }
        if (read[to - 1] != u'\r' && read[to - 1] != u'\n') putLineEnd();
    };
    const auto putEntries = [&](const Section& section, qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i) {
            const QStringView t = text(section.entries[i]);
            o = std::copy(t.utf16(), t.utf16() + t.size(), o);
            putLineEnd();
        }
    };
    qsizetype cursor = 0;
    for (const Section& section : sections) {
        const auto total = qsizetype(section.entries.size());
        if (section.end < 0) {
            putEntries(section, 0, total);
            continue;
        }
        for (qsizetype i = 0; i < section.readCount; ++i) {
            const Entry& entry = section.entries[i];
            putText(cursor, entry.from);
            putEntries(section, i, i + 1);
            cursor = nextLine(content, entry.from + entry.length);
        }
        putText(cursor, section.insertAt);
        cursor = std::max(cursor, section.insertAt);
        putEntries(section, section.readCount, total);
        putText(cursor, section.end);
        cursor = section.end;
    }
    putText(cursor, content.size());
    out.truncate(o - begin);
    return out.toUtf8();
}

IniFile::IniFile(const QString& fileName) : fileName_(fileName), impl_(std::make_unique<Impl>()) {}
IniFile::~IniFile() = default;

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) {
    if (!impl_->loaded) impl_->load(fileName_);
    const Impl::Entry* entry = impl_->find(section, key);
    return entry ? decodeValue(impl_->text(*entry).mid(entry->valueFrom)) : defaultValue;
}

qint32 IniFile::readInteger(const QString& section, const QString& key, qint32 defaultValue) {
    return numbers::tryStrToInt(readString(section, key, QString())).value_or(defaultValue);
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    if (!impl_->loaded) impl_->load(fileName_);
    impl_->write(section, key, value);
}

void IniFile::writeInteger(const QString& section, const QString& key, qint32 value) {
    writeString(section, key, QString::number(value));
}

void IniFile::updateFile() {
    if (!impl_->changed) return;
    if (impl_->unreadable) throw EIniFileException(fileName_);
    const QByteArray bytes = impl_->render();
    QSaveFile file(fileName_);
    if (!file.open(QIODevice::WriteOnly)) throw EIniFileException(fileName_);
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        throw EIniFileException(fileName_);
    }
    if (!file.commit()) throw EIniFileException(fileName_);
    impl_->changed = false;
}

}  // namespace platform
