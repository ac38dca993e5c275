/*
 * Holds the rules by which names and values are spelt in a line and by which two names count as
 * the same. storedFormOf() settles which characters may stand in them, the encoding functions add
 * quotes where a plain spelling would be misread, and quotedEnd() and unquoted() undo that for
 * names. hash() and operator== have to agree on equal names, so both lower-case printable ASCII
 * directly and turn to folded() for anything else.
 */
#include "ini_syntax.h"

#include <QHashSeed>

namespace platform::ini {

namespace {

constexpr quint64 kFnvBasis = 14695981039346656037ull;
constexpr quint64 kFnvPrime = 1099511628211ull;

// Spreads every input bit over the whole result, which the index needs because it looks at the
// high half only. Each step can be reversed, so different inputs never become equal here.
quint64 mixed(quint64 h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    return h;
}

// Kept for the whole run, since hashes already in an index must still be found later. The lowest
// bit is set because mixed() turns 0 into 0, which would leave the basis unseeded.
quint64 seed() {
    static const quint64 value = mixed(quint64(size_t(QHashSeed::globalSeed())) | 1);
    return value;
}

// The length test keeps a single quote character from matching itself.
bool matchingQuotes(QStringView s) {
    return s.size() >= 2 && s.front() == s.back() && (s.front() == u'"' || s.front() == u'\'');
}

}  // namespace

QStringView storedFormOf(QStringView text, bool trim, QString& buffer, bool keepSurrogates) {
    bool clean = true;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x20 && u < 0x7F) continue;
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
                // One unit replaces one unit, so the result has the length of the text and i
                // serves both sides: "a", CR, LF, "b" becomes "a", two blanks, "b".
                out[i] = breaksLine(u) ? u' ' : QChar::isSurrogate(u) && !keepSurrogates ? u'\uFFFD' : u;
            }
        }
        v = buffer;
    }
    // Comes after the replacement, so line breaks around a name are trimmed as blanks too.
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

QStringView encodedKey(QStringView name, QString& buffer) {
    // The reader would end the name at "=", and take a leading "[" for a header, ";" for a comment
    // and a double quote for a quoted name. Thus a=b is written as "a=b" in quotes.
    const bool plain =
        !name.contains(u'=') && !name.startsWith(u'[') && !name.startsWith(u';') && !name.startsWith(u'"');
    if (plain) return name;
    buffer = quotedName(name);
    return buffer;
}

QStringView encodedSection(QStringView name, QString& buffer) {
    const bool plain = !name.contains(u']') && !name.startsWith(u'"');
    if (plain) return name;
    buffer = quotedName(name);
    return buffer;
}

QStringView encodedValue(QStringView value, QString& buffer) {
    if (value.isEmpty()) return value;
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    if (!blank(value.front()) && !blank(value.back()) && !matchingQuotes(value)) return value;
    // The text is appended, so buffer has to be empty on entry. Inner quotes are not doubled as in
    // names, because the reader takes off just the outer pair: 'x' becomes "'x'".
    buffer.reserve(value.size() + 2);
    buffer.append(u'"').append(value).append(u'"');
    return buffer;
}

qsizetype quotedEnd(const char* d, qsizetype at, qsizetype end) {
    for (qsizetype i = at + 1; i < end; ++i) {
        if (d[i] != '"') continue;
        // A doubled quote belongs to the name. In "a""b"=1 the quotes at 2 and 3 are passed over,
        // the one at 5 closes, and the result is 6.
        if (i + 1 < end && d[i + 1] == '"') {
            ++i;
        } else {
            return i + 1;
        }
    }
    return -1;
}

QByteArray unquoted(QByteArrayView spelt) {
    QByteArray name;
    name.reserve(spelt.size());
    // Expects a spelling that quotedEnd() accepted, where inner quotes come in pairs: the first is
    // kept and the second skipped, so "a""b" gives a"b.
    for (qsizetype i = 1; i + 1 < spelt.size(); ++i) {
        name += spelt[i];
        if (spelt[i] == '"') ++i;
    }
    const qsizetype from = skipBlanks(name.constData(), 0, name.size());
    return name.sliced(from, trimEnd(name.constData(), from, name.size()) - from);
}

quint64 sectionHash(quint64 name) { return mixed(name); }

quint64 keyHash(quint64 name, qint32 section) {
    // The 1 is added so that section 0 changes the hash as well; otherwise its keys would hash
    // like sections of the same name.
    return mixed(name ^ (quint64(section) + 1) * 0x9E3779B97F4A7C15ull);
}

QString NameView::folded() const {
    QString buffer;
    const QString decodedText = isText ? QString() : decoded(bytes, coding);
    const QStringView stored = storedForm(isText ? text : QStringView(decodedText), true, buffer);
    QString out;
    out.reserve(stored.size());
    for (qsizetype i = 0; i < stored.size(); ++i) {
        char32_t c = stored[i].unicode();
        // The stored form has no lone surrogates left, so a high one is followed by its low one.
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

quint64 NameView::hash() const {
    quint64 h = kFnvBasis ^ seed();
    const qsizetype n = size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = at(i);
        if (!printable(u)) {
            // Starts afresh, as the units hashed so far may be bytes of an encoding. Hashing the
            // folded text unit by unit gives what the short way gives for ASCII: the Kelvin sign
            // U+212A folds to "k" and hashes like "K".
            h = kFnvBasis ^ seed();
            for (const QChar c : folded()) h = (h ^ c.unicode()) * kFnvPrime;
            return h;
        }
        h = (h ^ lower(u)) * kFnvPrime;
    }
    return h;
}

bool NameView::operator==(const NameView& other) const {
    const qsizetype n = size();
    if (n == other.size()) {
        qsizetype i = 0;
        for (; i < n; ++i) {
            const char16_t a = at(i);
            const char16_t b = other.at(i);
            if (!printable(a) || !printable(b)) break;
            // All units before i matched, so a difference between two ASCII characters settles it,
            // whatever follows.
            if (lower(a) != lower(b)) return false;
        }
        if (i == n) return true;
    }
    // Different sizes prove nothing by themselves: "é" is two bytes in UTF-8, one in Windows-1252
    // and one unit as text.
    return folded() == other.folded();
}

}  // namespace platform::ini
