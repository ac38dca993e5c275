/*
 * Looks up and edits keys of an INI text in memory, keeping the bytes of lines that do not change.
 * Entries are offsets into one of two stores, the text as read or an arena for new and rewritten
 * lines, and a hash index chains them. A single read or write finds the section, has its keys
 * parsed, then finds the key. Many keys at once go through setValues, which splices lines into the
 * text or fills the arena; after that the section takes no more writes.
 */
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

// The index holds entry numbers plus one, so the 0 that a missing hash yields becomes -1, the end
// of a chain: entry 7 is stored as 8. Names are compared too, because unlike names can share a
// hash; for headers the section argument is ignored.
qint32 Document::find(quint64 hash, const NameView& name, bool header, qint32 section) const {
    for (qint32 i = index_.value(hash) - 1; i >= 0; i = entries_[size_t(i)].sameHash) {
        const Entry& e = entries_[size_t(i)];
        QString buffer;
        if (e.header == header && (header || e.section == section) && nameOf(e, buffer) == name) return i;
    }
    return -1;
}

// Puts the entry at the head of its chain unless an equal name is linked already; then that
// earlier entry is returned and this one stays out of the index. The entry must be in entries_ by
// now, since its name is read there.
qint32 Document::findOrLink(quint64 hash, qint32 entry) const {
    Entry& e = entries_[size_t(entry)];
    QString buffer;
    const qint32 found = find(hash, nameOf(e, buffer), e.header, e.section);
    if (found >= 0) return found;
    qint32& slot = index_[hash];
    e.sameHash = slot - 1;
    slot = entry + 1;
    return entry;
}

QByteArrayView Document::valueBytes(const Entry& e) const {
    const char* d = store(e).data();
    qsizetype from = skipBlanks(d, e.valueAt, e.to);
    qsizetype to = trimEnd(d, from, e.to);
    // One matching pair of quotes comes off. Two characters are needed, so a value of two quotes
    // is empty while a lone quote stays. Blanks inside the quotes survive, as trimming came first.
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

// Remembers the last section found, so a run of calls on one section skips the hash. Misses are
// not remembered, since the next write may add the section.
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

// Tries the entry after the last hit first, so keys asked for in stored order need no hash. The
// section test keeps that guess from straying into another section's entries.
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

// Has the section's keys parsed, which must come before findKey. A section written in bulk has
// arena lines that no entry describes, so even reading it by key is refused; one changed within
// the text may still be read, but not written again.
qint32 Document::sectionFor(qint32 headerEntry, bool writing) const {
    const qint32 section = entries_[size_t(headerEntry)].section;
    const Section& s = sections_[size_t(section)];
    if (s.bulkFrom >= 0 || (writing && s.onePass))
        throw std::logic_error("INI section written in one pass, then key by key");
    parseKeys(section);
    return section;
}

std::optional<QString> Document::value(QStringView section, QStringView key) const {
    QString sectionBuffer;
    QString keyBuffer;
    const QStringView s = storedForm(section, true, sectionBuffer);
    const QStringView k = storedForm(key, true, keyBuffer);
    const qint32 found = findSection(s);
    if (found < 0) return std::nullopt;
    const qint32 e = findKey(sectionFor(found, false), NameView::ofText(k));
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
    const qint32 sectionIndex = found >= 0 ? sectionFor(found, true) : addSection(s);
    const NameView n = NameView::ofText(k);
    const qint32 e = findKey(sectionIndex, n);
    // A value read back as it was stays as it is, even with what a new one could not hold.
    if (e < 0) {
        addKey(sectionIndex, k, v, keyHash(n.hash(), sectionIndex));
    } else if (!valueIs(entries_[size_t(e)], value) && !valueIs(entries_[size_t(e)], v)) {
        rewrite(entries_[size_t(e)], v);
    }
}

// Unless the document is generalised, a Windows-1252 line keeps its coding, and other lines take
// it only when the text showed Windows-1252 and no UTF-8. With both seen, a new line is UTF-8.
Coding Document::codingFor(Coding lineCoding) const {
    if (generalised_) return Coding::Utf8;
    return lineCoding == Coding::Windows1252 || (saw1252_ && !sawUtf8_) ? Coding::Windows1252 : Coding::Utf8;
}

// Writes the parts as one line without a line end and puts the offset of each into starts, which
// needs room for them. The coding returned can differ from the preferred one.
Coding Document::appendLine(QByteArray& out, Coding preferred, std::initializer_list<QStringView> parts,
                            qint32* starts) {
    const qsizetype begin = out.size();
    // Most lines are ASCII, which every coding spells alike.
    qsizetype size = 0;
    bool ascii = true;
    for (const QStringView part : parts) {
        size += part.size();
        for (const QChar c : part) ascii &= c.unicode() < 0x80;
    }
    if (ascii) {
        out.resize(begin + size);
        char* o = out.data() + begin;
        for (const QStringView part : parts) {
            *starts++ = qint32(o - out.data());
            for (const QChar c : part) *o++ = char(c.unicode());
        }
        if (out.size() > std::numeric_limits<qint32>::max() / 2) throw std::length_error("INI text too long");
        return preferred;
    }
    Coding used = Coding::Utf8;
    if (preferred == Coding::Windows1252) {
        bool fits = true;
        qint32* at = starts;
        for (const QStringView part : parts) {
            *at++ = qint32(out.size());
            if (!(fits = appendWindows1252(part, out))) break;
        }
        // A line that would read as UTF-8 is no Windows-1252 line.
        bool high = false;
        for (qsizetype i = begin; fits && i < out.size(); ++i) high |= uchar(out[i]) >= 0x80;
        // The characters U+00C3 and U+00A9 would give the bytes C3 A9, which read back as the
        // single letter U+00E9; such a line is taken back and written as UTF-8.
        if (fits && !(high && isUtf8(out.constData() + begin, out.constData() + out.size()))) {
            used = Coding::Windows1252;
        } else {
            out.truncate(begin);
        }
    }
    if (used == Coding::Utf8) {
        for (const QStringView part : parts) {
            *starts++ = qint32(out.size());
            appendUtf8(part, out);
        }
    }
    if (out.size() > std::numeric_limits<qint32>::max() / 2) throw std::length_error("INI text too long");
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
    e.coding = appendLine(arena_, codingFor(Coding::Utf8), parts, starts);
    e.to = qint32(arena_.size());
    e.nameAt = starts[1];
    e.nameLength = starts[2] - starts[1];
    // For Key=5 written at offset 100 the parts start at 100, 100, 103 and 104: the name is 3
    // bytes at 100 and the value starts at 104. A header has three parts, so valueAt falls on its
    // closing bracket.
    e.valueAt = starts[parts.size() - 1];
    return e;
}

qint32 Document::addSection(QStringView name) {
    const auto section = qint32(sections_.size());
    const auto index = qint32(entries_.size());
    QString buffer;
    entries_.push_back(addedLine(section, true, name, {u"[", encodedSection(name, buffer), u"]"}));
    findOrLink(sectionHash(NameView::ofText(name).hash()), index);
    Section s;
    s.header = index;
    s.parsed = true;
    sections_.push_back(s);
    edited_ = true;
    return section;
}

// Links the key without a search, so the caller must know that it is not there yet, as setValue
// does. Added keys of several sections mix in entries_, hence the chain through nextAdded.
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
    edited_ = true;
    Section& s = sections_[size_t(section)];
    if (s.lastAdded >= 0) {
        entries_[size_t(s.lastAdded)].nextAdded = index;
    } else {
        s.firstAdded = index;
    }
    s.lastAdded = index;
}

// Appends the entry's line with a new value to out and leaves the entry alone. When out is the
// arena, line can point into it, so nothing may read line once out has grown; the general route
// decodes its pieces first.
Coding Document::rewrittenLine(const Entry& e, QStringView value, QByteArray& out, qint32* starts,
                               bool& quoted) const {
    const QByteArrayView line = store(e);
    const qsizetype nameEnd = e.nameAt + e.nameLength;
    QString valueBuffer;
    const QStringView encoded = encodedValue(value, valueBuffer);
    quoted = e.quoted;
    // It was read as it stands only because its quotes did not close; the new
    // value could close them and make another name of it.
    const bool requote = !e.quoted && line[e.nameAt] == '"';
    const Coding preferred = codingFor(e.coding);
    bool ascii = !requote;
    for (qsizetype i = e.from; ascii && i < e.valueAt; ++i) ascii = uchar(line[i]) < 0x80;
    for (qsizetype i = 0; ascii && i < encoded.size(); ++i) ascii = encoded[i].unicode() < 0x80;
    if (ascii) {
        // Every coding gives these bytes.
        const auto at = qint32(out.size());
        out.append(line.sliced(e.from, e.valueAt - e.from));
        // The copied part keeps its layout. A line at 40 with a 3-letter name at 42 and its value
        // at 46, written at 200, gets starts of 200, 202, 205 and 206.
        starts[0] = at;
        starts[1] = at + (e.nameAt - e.from);
        starts[2] = at + qint32(nameEnd - e.from);
        starts[3] = at + (e.valueAt - e.from);
        out.resize(out.size() + encoded.size());
        char* o = out.data() + starts[3];
        for (const QChar c : encoded) *o++ = char(c.unicode());
        return preferred;
    }
    // The line up to its value keeps its text; when the coding stays, its bytes too.
    const QString lead = decoded(line.sliced(e.from, e.nameAt - e.from), e.coding);
    QString name = decoded(line.sliced(e.nameAt, e.nameLength), e.coding);
    const QString mid = decoded(line.sliced(nameEnd, e.valueAt - nameEnd), e.coding);
    if (requote) {
        name = quotedName(name);
        quoted = true;
    }
    return appendLine(out, preferred, {lead, name, mid, encoded}, starts);
}

// The old bytes stay in their store, no longer pointed at. readFrom and readTo are left alone, so
// the place in the text the entry was read from is still known.
void Document::rewrite(Entry& e, QStringView value) {
    qint32 starts[4];
    bool quoted = false;
    e.coding = rewrittenLine(e, value, arena_, starts, quoted);
    e.quoted = quoted;
    e.inArena = true;
    e.from = starts[0];
    e.to = qint32(arena_.size());
    e.nameAt = starts[1];
    e.nameLength = starts[2] - starts[1];
    e.valueAt = starts[3];
    edited_ = true;
}

QByteArray Document::lineEnd() const { return lineEnd_.isEmpty() ? QByteArray("\r\n") : lineEnd_; }

// Adds no line end; the callers do. The plain route skips quoting, so its tests must catch what
// would read back differently: valueBytes would strip a value's outer quotes and trim blanks at
// its ends. Width and 640 pass and give 9 bytes.
void Document::appendKeyLine(QStringView key, QStringView value, QByteArray& out) const {
    // Printable ASCII that needs no quotes is written as it stands, in any coding.
    const auto printable = [](QStringView text) {
        for (const QChar c : text)
            if (c.unicode() < 0x20 || c.unicode() > 0x7E) return false;
        return true;
    };
    const auto blankAtEnds = [](QStringView text) {
        return !text.isEmpty() && (text.front() == u' ' || text.back() == u' ');
    };
    const bool plain = printable(key) && printable(value) && !blankAtEnds(key) && !blankAtEnds(value) &&
                       !key.contains(u'=') && !key.startsWith(u'[') && !key.startsWith(u';') &&
                       !key.startsWith(u'"') &&
                       !(value.size() >= 2 && value.front() == value.back() &&
                         (value.front() == u'"' || value.front() == u'\''));
    if (plain) {
        const qsizetype at = out.size();
        out.resize(at + key.size() + 1 + value.size());
        char* o = out.data() + at;
        for (const QChar c : key) *o++ = char(c.unicode());
        *o++ = '=';
        for (const QChar c : value) *o++ = char(c.unicode());
        return;
    }
    QString keyBuffer;
    QString valueBuffer;
    QString encodedKeyBuffer;
    QString encodedValueBuffer;
    const QStringView k = storedForm(key, true, keyBuffer, generalised_);
    const QStringView v = storedForm(value, false, valueBuffer, generalised_);
    qint32 starts[4];
    appendLine(out, codingFor(Coding::Utf8),
               {u"", encodedKey(k, encodedKeyBuffer), u"=", encodedValue(v, encodedValueBuffer)}, starts);
}

// The view returned lies in out and holds until the next call with the same buffers. out grows but
// is not cut down for a shorter name, so the view carries the length.
QStringView Document::folded(const Entry& e, QString& nameBuffer, QString& out) const {
    const NameView name = nameOf(e, nameBuffer);
    const qsizetype n = name.size();
    if (out.size() < n) out.resize(n);
    char16_t* o = reinterpret_cast<char16_t*>(out.data());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = name.isText ? name.text[i].unicode() : char16_t(uchar(name.bytes[i]));
        if (!NameView::printable(u)) return out = name.folded();
        o[i] = NameView::lower(u);
    }
    return QStringView(o, n);
}

// Visits the keys as read, then the added ones in the order of adding. Their buffers are reused
// for the next key, so visit must copy what it keeps; it must not write to the document, whose
// storage the loops walk.
void Document::forEachKey(QStringView section,
                          const std::function<void(QStringView, QStringView)>& visit) const {
    QString sectionBuffer;
    const qint32 found = findSection(storedForm(section, true, sectionBuffer));
    if (found < 0) return;
    const Section& s = sections_[size_t(entries_[size_t(found)].section)];
    QString nameBuffer;
    QString name;
    QString value;
    const auto show = [&](const Entry& e) {
        visit(folded(e, nameBuffer, name), decodedInto(valueBytes(e), e.coding, value));
    };
    if (s.parsed) {
        for (qint32 i = s.firstKey; i < s.firstKey + s.keyCount; ++i) show(entries_[size_t(i)]);
        for (qint32 i = s.firstAdded; i >= 0; i = entries_[size_t(i)].nextAdded) show(entries_[size_t(i)]);
        return;
    }
    const char* d = text_.constData();
    Lines lines(text_, s.bodyFrom, s.bodyTo, generalised_);
    for (Line line; lines.next(line);) {
        Entry e;
        if (parseEntry(d, line, false, e)) show(e);
    }
}

// An unparsed section is changed in the text, a parsed one goes key by key through setValue, and a
// missing one is written in bulk to the arena. With no keys to write, no section is added.
void Document::setValues(QStringView section, const KeyWrites& keys) {
    if (keys.size() == 0) return;
    QString sectionBuffer;
    const QStringView s = storedForm(section, true, sectionBuffer, generalised_);
    const qint32 found = findSection(s);
    if (found >= 0) {
        const qint32 index = entries_[size_t(found)].section;
        Section& read = sections_[size_t(index)];
        if (read.onePass) throw std::logic_error("INI section written in one pass twice");
        if (!read.parsed) {
            // Its lines then read as a file with them would; what a single write
            // would make of them afterwards can differ in their coding.
            read.onePass = true;
            return setValuesInText(index, keys);
        }
        // Its keys are known one by one already.
        QString key;
        QString value;
        for (qsizetype i = 0; i < keys.size(); ++i) {
            keys.key(i, key);
            setValue(section, key, keys.value(i, value));
        }
        // Set after the loop, since setValue would throw on a section already marked.
        sections_[size_t(index)].onePass = true;
        return;
    }
    const qint32 index = addSection(s);
    const QByteArray eol = lineEnd();
    QString key;
    QString value;
    sections_[size_t(index)].onePass = true;
    // Taken after addSection, whose header line goes into the same arena, so the range holds key
    // lines alone. From here on sectionFor refuses this section.
    sections_[size_t(index)].bulkFrom = qint32(arena_.size());
    const qsizetype count = keys.size();
    for (qsizetype i = 0; i < count; ++i) {
        keys.key(i, key);
        appendKeyLine(key, keys.value(i, value), arena_);
        arena_.append(eol);
    }
    if (arena_.size() > std::numeric_limits<qint32>::max() / 2) throw std::length_error("INI text too long");
    sections_[size_t(index)].bulkTo = qint32(arena_.size());
}

// The section's lines are copied into a new text, with the written keys' lines
// changed and the added ones after its last key line, as a render would place them.
void Document::setValuesInText(qint32 index, const KeyWrites& keys) {
    Section& s = sections_[size_t(index)];
    const char* d = text_.constData();
    const qsizetype count = keys.size();
    std::vector<bool> done(static_cast<size_t>(count));
    qsizetype found = 0;
    bool changed = false;
    QString nameBuffer;
    QString name;
    QString valueBuffer;
    QString storedBuffer;
    // The new text is made only once a line changes; lines that stay are copied in runs.
    QByteArray next;
    qsizetype copyFrom = 0;
    const auto copyUpTo = [&](qsizetype to) {
        if (next.isNull()) next.reserve(text_.size() + text_.size() / 8 + 4096);
        next.append(QByteArrayView(d + copyFrom, to - copyFrom));
        copyFrom = to;
    };
    qsizetype keyLinesEnd = s.bodyFrom;  // after the last key line, where added keys go
    Lines lines(text_, s.bodyFrom, s.bodyTo, generalised_);
    for (Line line; lines.next(line);) {
        Entry e;
        if (!parseEntry(d, line, false, e)) continue;
        keyLinesEnd = line.next;
        const qsizetype i = keys.indexOf(folded(e, nameBuffer, name));
        // The first line with a key's name takes the value; later lines of that name stay as they
        // are.
        if (i < 0 || done[size_t(i)]) continue;
        done[size_t(i)] = true;
        ++found;
        const QStringView value = keys.value(i, valueBuffer);
        const QStringView v = storedForm(value, false, storedBuffer, generalised_);
        if (valueIs(e, value) || (v.data() != value.data() && valueIs(e, v))) continue;
        // With B=2 at 15 to 18 and its CR LF up to 20, writing 30 copies the text up to 15,
        // appends B=30 and resumes at 18: the line end comes with the next run.
        copyUpTo(line.start);
        qint32 starts[4];
        bool quoted = false;
        rewrittenLine(e, v, next, starts, quoted);
        copyFrom = line.end;  // its line end stays
        changed = true;
    }
    if (!changed && found == count) return;
    // Added keys go ahead of any comments or blank lines that close the section; without key lines
    // they go straight below the header.
    copyUpTo(keyLinesEnd);
    const QByteArray eol = lineEnd();
    QString keyName;
    for (qsizetype i = 0; i < count; ++i) {
        if (done[size_t(i)]) continue;
        // The last key line can end the text without a line end. There is a last byte to look at,
        // since the header precedes the body.
        if (!isLineEnd(next.back())) next.append(eol);
        keys.key(i, keyName);
        appendKeyLine(keyName, keys.value(i, valueBuffer), next);
        next.append(eol);
    }
    copyUpTo(text_.size());
    if (next.size() > std::numeric_limits<qint32>::max() / 2) throw std::length_error("INI text too long");
    const auto delta = qint32(next.size() - text_.size());
    // Kept aside because shiftAfter moves this section too when its body is empty: with both ends
    // at 50, it counts as starting at the edit.
    const qint32 bodyFrom = s.bodyFrom;
    const qint32 bodyTo = s.bodyTo;
    text_ = std::move(next);
    shiftAfter(bodyTo, delta);
    s.bodyFrom = bodyFrom;  // an empty body starts where it ends
    s.bodyTo = bodyTo + delta;
    edited_ = true;
}

// Moves text offsets at or past the edit by delta, which is negative when the text shrank. An
// entry rewritten into the arena has its read position moved, but not its line's offsets, which
// count from the arena's start.
void Document::shiftAfter(qsizetype at, qint32 delta) {
    for (Entry& e : entries_) {
        if (e.readFrom < at) continue;
        e.readFrom += delta;
        e.readTo += delta;
        if (e.inArena) continue;
        e.from += delta;
        e.to += delta;
        e.nameAt += delta;
        e.valueAt += delta;
    }
    for (qint32 i = 0; i < readSections_; ++i) {
        Section& s = sections_[size_t(i)];
        if (s.bodyFrom < at) continue;
        s.bodyFrom += delta;
        s.bodyTo += delta;
        if (s.insertAt >= 0) s.insertAt += delta;
    }
}

}  // namespace platform::ini
