/*
 * Puts the document back together as text and lists what it holds. render() walks the text that
 * was read from front to back with one cursor, copies the stretches between changes, puts changed
 * and added lines in their places and ends with the sections the text did not have. items() takes
 * the sections in the same order but has the keys of each parsed first, which render() avoids.
 */
#include "ini_document.h"
#include "ini_syntax.h"

namespace platform::ini {

bool Document::sameName(QStringView a, QStringView b) { return NameView::ofText(a) == NameView::ofText(b); }

QByteArray Document::render() const {
    if (!edited_) return text_;
    const QByteArray eol = lineEnd();
    QByteArray out;
    out.reserve(text_.size() + arena_.size() + qsizetype(entries_.size() + 1) * eol.size());
    const auto putLine = [&](const Entry& e) { out.append(store(e).sliced(e.from, e.to - e.from)); };
    // Matters when the text stops without a line end: after a last line "a=1", an added "b=2"
    // would otherwise give "a=1b=2".
    const auto endLine = [&] {
        if (!out.isEmpty() && !isLineEnd(out.back())) out.append(eol);
    };
    qsizetype cursor = 0;
    const auto copyTo = [&](qsizetype to) {
        out.append(QByteArrayView(text_).sliced(cursor, to - cursor));
        cursor = to;
    };
    const auto putAdded = [&](const Section& s) {
        for (qint32 i = s.firstAdded; i >= 0; i = entries_[size_t(i)].nextAdded) {
            putLine(entries_[size_t(i)]);
            out.append(eol);
        }
    };
    // Lines not looked at, and those looked at and left, are copied with the text.
    for (qint32 index = 0; index < readSections_; ++index) {
        const Section& s = sections_[size_t(index)];
        if (!s.parsed) continue;
        for (qint32 i = s.firstKey; i < s.firstKey + s.keyCount; ++i) {
            const Entry& e = entries_[size_t(i)];
            if (!e.inArena) continue;
            // Keys stand in file order, so the cursor only moves forward. Going on from readTo
            // drops the old spelling, while the line end behind it is copied with the next
            // stretch.
            copyTo(e.readFrom);
            putLine(e);
            cursor = e.readTo;
        }
        if (s.firstAdded < 0) continue;
        // This is just after the section's last key line, or after its header when it has none, so
        // added keys come before any trailing comments and blank lines.
        copyTo(s.insertAt);
        endLine();
        putAdded(s);
    }
    copyTo(text_.size());
    for (size_t index = size_t(readSections_); index < sections_.size(); ++index) {
        const Section& s = sections_[index];
        endLine();
        putLine(entries_[size_t(s.header)]);
        out.append(eol);
        if (s.bulkFrom >= 0) out.append(QByteArrayView(arena_).sliced(s.bulkFrom, s.bulkTo - s.bulkFrom));
        putAdded(s);
    }
    return out;
}

std::vector<Document::Item> Document::items() const {
    std::vector<Item> out;
    QString buffer;
    const auto item = [&](const QString& section, const Entry& e) {
        out.push_back({section, nameOf(e, buffer).toString(), valueOf(e)});
    };
    for (size_t index = 0; index < sections_.size(); ++index) {
        // Must come before the fields of s are used, because it sets firstKey and keyCount.
        parseKeys(qint32(index));
        const Section& s = sections_[index];
        const QString section = nameOf(entries_[size_t(s.header)], buffer).toString();
        for (qint32 i = s.firstKey; i < s.firstKey + s.keyCount; ++i) item(section, entries_[size_t(i)]);
        for (qint32 i = s.firstAdded; i >= 0; i = entries_[size_t(i)].nextAdded)
            item(section, entries_[size_t(i)]);
        if (s.bulkFrom < 0) continue;
        Lines lines(arena_, s.bulkFrom, s.bulkTo, generalised_);
        for (Line line; lines.next(line);) {
            Entry e;
            if (!parseEntry(arena_.constData(), line, false, e)) continue;
            // The positions in e count from the start of the arena, not of text_.
            e.inArena = true;
            item(section, e);
        }
    }
    return out;
}

}  // namespace platform::ini
