#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "ini_document.h"
#include "ini_syntax.h"

namespace platform::ini {

// The hash's high half picks the slot and tells hashes apart; entries whose
// halves agree share a chain, so every match is still checked by name.
void Document::HashIndex::grow() {
    std::vector<Slot> old(std::max<size_t>(1024, slots_.size() * 2));
    old.swap(slots_);
    const size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
        if (slot.value == 0) continue;
        size_t i = slot.check & mask;
        while (slots_[i].value != 0) i = (i + 1) & mask;
        slots_[i] = slot;
    }
}

qint32 Document::HashIndex::value(quint64 hash) const {
    if (slots_.empty()) return 0;
    const auto check = quint32(hash >> 32);
    const size_t mask = slots_.size() - 1;
    for (size_t i = check & mask; slots_[i].value != 0; i = (i + 1) & mask) {
        if (slots_[i].check == check) return slots_[i].value;
    }
    return 0;
}

qint32& Document::HashIndex::operator[](quint64 hash) {
    if ((used_ + 1) * 2 > slots_.size()) grow();
    const auto check = quint32(hash >> 32);
    const size_t mask = slots_.size() - 1;
    size_t i = check & mask;
    for (; slots_[i].value != 0; i = (i + 1) & mask) {
        if (slots_[i].check == check) return slots_[i].value;
    }
    ++used_;
    slots_[i].check = check;
    return slots_[i].value;
}

void Document::HashIndex::prefetch(quint64 hash) const {
    if (!slots_.empty()) __builtin_prefetch(&slots_[quint32(hash >> 32) & (slots_.size() - 1)]);
}

Document::Document(QByteArray text, bool generalisedUtf8)
    : text_(std::move(text)), generalised_(generalisedUtf8) {
    if (text_.size() > std::numeric_limits<qint32>::max() / 2) throw std::length_error("INI text too long");
    parse();
}

namespace {

constexpr quint64 kOnes = 0x0101010101010101ull;
constexpr quint64 kHighs = 0x8080808080808080ull;

// Where the blanks before at begin.
qsizetype skipBlanksBack(const char* d, qsizetype at) {
    while (at > 0 && isBlank(d[at - 1])) --at;
    return at;
}

// The bytes of eight that are a CR, an LF or over 0x7F, as their top bits. The
// test for a zero byte can also mark a byte after a marked one, never before,
// so the lowest mark is always right.
quint64 lineStops(quint64 v) {
    const auto zero = [](quint64 x) { return (x - kOnes) & ~x & kHighs; };
    return (zero(v ^ (kOnes * '\r')) | zero(v ^ (kOnes * '\n')) | v) & kHighs;
}

}  // namespace

// The structure is all ASCII, so no line is decoded here; a line with other
// bytes is only told UTF-8 or Windows-1252. Eight bytes at a time where none
// of them ends the line or is beyond ASCII.
bool Document::Lines::next(Line& line) {
    if (pos_ >= to_) return false;
    const char* d = d_;
    qsizetype pos = pos_;
    bool high = false;
    while (pos < to_) {
        if (pos + 8 <= to_) {
            const quint64 stops = lineStops(qFromLittleEndian<quint64>(d + pos));
            if (!stops) {
                pos += 8;
                continue;
            }
            pos += qsizetype(qCountTrailingZeroBits(stops) >> 3);
        }
        const char c = d[pos];
        if (isLineEnd(c)) break;
        high |= uchar(c) >= 0x80;
        ++pos;
    }
    line.start = pos_;
    line.end = pos;
    if (pos < to_ && d[pos] == '\r') ++pos;
    if (pos < to_ && d[pos] == '\n') ++pos;
    line.next = pos_ = pos;
    line.high = high;
    line.coding =
        high && !generalised_ && !isUtf8(d + line.start, d + line.end) ? Coding::Windows1252 : Coding::Utf8;
    return true;
}

// The headers only, found by their brackets; key lines wait until their section
// is asked for. What decides the coding of added lines is taken on the way.
void Document::parse() {
    const char* d = text_.constData();
    const auto n = qint32(text_.size());
    const auto lineAt = [&](qsizetype start) {
        Line line;
        Lines(text_, start, n, generalised_).next(line);
        return line;
    };
    const auto startOfLine = [&](qsizetype at) {
        while (at > 0 && !isLineEnd(d[at - 1])) --at;
        return at;
    };
    for (qsizetype i = 0; i < n; ++i) {
        if (!isLineEnd(d[i])) continue;
        lineEnd_ = d[i] == '\r' && i + 1 < n && d[i + 1] == '\n' ? QByteArray("\r\n") : QByteArray(1, d[i]);
        break;
    }
    for (qsizetype i = 0; !generalised_ && i < n && !(sawUtf8_ && saw1252_);) {
        if (i + 8 <= n) {
            quint64 v;
            std::memcpy(&v, d + i, 8);
            if (!(v & kHighs)) {
                i += 8;
                continue;
            }
        }
        if (uchar(d[i]) < 0x80) {
            ++i;
            continue;
        }
        const Line line = lineAt(startOfLine(i));
        (line.coding == Coding::Windows1252 ? saw1252_ : sawUtf8_) = true;
        i = line.next;
    }

    qint32 current = -1;  // none before the first header and in a repeated section
    for (qsizetype at = 0; at < n;) {
        const void* bracket = std::memchr(d + at, '[', size_t(n - at));
        if (!bracket) break;
        const qsizetype b = static_cast<const char*>(bracket) - d;
        const qsizetype start = skipBlanksBack(d, b);
        if (start > 0 && !isLineEnd(d[start - 1])) {
            at = b + 1;  // inside a line
            continue;
        }
        const Line line = lineAt(start);
        at = line.next;
        Entry e;
        if (!parseEntry(d, line, true, e)) continue;
        if (current >= 0) sections_[size_t(current)].bodyTo = qint32(line.start);
        e.section = qint32(sections_.size());
        const auto index = qint32(entries_.size());
        entries_.push_back(e);
        QString buffer;
        if (findOrLink(sectionHash(nameOf(e, buffer).hash()), index) != index) {
            entries_.pop_back();
            current = -1;
            continue;
        }
        Section section;
        section.header = index;
        section.bodyFrom = section.bodyTo = qint32(line.next);
        sections_.push_back(section);
        current = e.section;
    }
    if (current >= 0) sections_[size_t(current)].bodyTo = n;
    readSections_ = qint32(sections_.size());
}

bool Document::parseEntry(const char* d, const Line& line, bool header, Entry& e) {
    const qsizetype start = line.start;
    const qsizetype end = line.end;
    const qsizetype first = skipBlanks(d, start, end);
    if (first == end) return false;
    const char lead = d[first];
    // In a section a "[" line is a header or nothing.
    if ((lead == '[') != header || lead == ';') return false;

    e.readFrom = e.from = qint32(start);
    e.readTo = e.to = qint32(end);
    e.coding = line.coding;
    e.header = header;
    const char stop = header ? ']' : '=';
    const qsizetype nameFrom = header ? skipBlanks(d, first + 1, end) : first;
    const qsizetype closed = nameFrom < end && d[nameFrom] == '"' ? quotedEnd(d, nameFrom, end) : -1;
    const qsizetype afterQuote = closed >= 0 ? skipBlanks(d, closed, end) : end;
    if (afterQuote < end && d[afterQuote] == stop) {
        e.quoted = true;
        e.nameAt = qint32(nameFrom);
        e.nameLength = qint32(closed - nameFrom);
        e.valueAt = qint32(afterQuote + 1);
        return true;
    }
    const void* found = std::memchr(d + nameFrom, stop, size_t(end - nameFrom));
    if (!found) return false;
    const qsizetype stopAt = static_cast<const char*>(found) - d;
    e.nameAt = qint32(nameFrom);
    e.nameLength = qint32(trimEnd(d, nameFrom, stopAt) - nameFrom);
    e.valueAt = qint32(stopAt + 1);
    return true;
}

void Document::parseKeys(qint32 section) const {
    Section& s = sections_[size_t(section)];
    if (s.parsed) return;
    s.parsed = true;
    s.insertAt = s.bodyFrom;
    s.firstKey = qint32(entries_.size());
    const char* d = text_.constData();
    Lines lines(text_, s.bodyFrom, s.bodyTo, generalised_);
    for (Line line; lines.next(line);) {
        Entry e;
        if (!parseEntry(d, line, false, e)) continue;
        e.section = section;
        s.insertAt = qint32(line.next);
        // The index is bigger than the caches: the slots of a few key lines are
        // fetched together, instead of waiting for memory at every line.
        QString buffer;
        const quint64 hash = keyHash(nameOf(e, buffer).hash(), section);
        index_.prefetch(hash);
        batch_[batchSize_++] = {e, hash};
        if (batchSize_ == kBatch) linkBatch();
    }
    linkBatch();
    s.keyCount = qint32(entries_.size()) - s.firstKey;
}

// In file order, so that the first key of a name counts and the later ones are
// left to the text.
void Document::linkBatch() const {
    for (int i = 0; i < batchSize_; ++i) {
        const auto index = qint32(entries_.size());
        entries_.push_back(batch_[i].entry);
        if (findOrLink(batch_[i].hash, index) != index) entries_.pop_back();
    }
    batchSize_ = 0;
}

}  // namespace platform::ini
