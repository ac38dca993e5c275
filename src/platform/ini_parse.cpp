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

// One pass over the bytes: the structure is all ASCII, so no line is decoded
// here; a line with other bytes is only told UTF-8 or Windows-1252.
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
    linkBatch();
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
    const qsizetype closed = nameFrom < end && d[nameFrom] == '"' ? quotedEnd(d, nameFrom, end) : -1;
    const qsizetype afterQuote = closed >= 0 ? skipBlanks(d, closed, end) : end;
    if (afterQuote < end && d[afterQuote] == stop) {
        e.quoted = true;
        e.nameAt = qint32(nameFrom);
        e.nameLength = qint32(closed - nameFrom);
        e.valueAt = qint32(afterQuote + 1);
    } else {
        const void* found = std::memchr(d + nameFrom, stop, size_t(end - nameFrom));
        if (!found) return;
        const qsizetype stopAt = static_cast<const char*>(found) - d;
        e.nameAt = qint32(nameFrom);
        e.nameLength = qint32(trimEnd(d, nameFrom, stopAt) - nameFrom);
        e.valueAt = qint32(stopAt + 1);
    }

    if (!header) {
        e.section = current;
        sections_[size_t(current)].insertAt = qint32(next);
        // The index is bigger than the caches: the slots of a few key lines are
        // fetched together, instead of waiting for memory at every line.
        QString buffer;
        const quint64 hash = keyHash(nameOf(e, buffer).hash(), current);
        index_.prefetch(hash);
        batch_[batchSize_++] = {e, hash};
        if (batchSize_ == kBatch) linkBatch();
        return;
    }
    linkBatch();
    e.header = true;
    e.section = qint32(sections_.size());
    const auto index = qint32(entries_.size());
    entries_.push_back(e);
    QString buffer;
    if (findOrLink(sectionHash(nameOf(e, buffer).hash()), index) != index) {
        entries_.pop_back();
        current = -1;
        return;
    }
    sections_.push_back(Section{index, qint32(next), -1, -1});
    current = e.section;
}

// In file order, so that the first key of a name counts and the later ones are
// left to the text.
void Document::linkBatch() {
    for (int i = 0; i < batchSize_; ++i) {
        const auto index = qint32(entries_.size());
        entries_.push_back(batch_[i].entry);
        if (findOrLink(batch_[i].hash, index) != index) entries_.pop_back();
    }
    batchSize_ = 0;
}

}  // namespace platform::ini
