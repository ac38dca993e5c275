// The spelling rules that the reader and the writer of INI text share: blanks,
// line breaks, quotes around names and values, and how names are matched (in
// their stored form, case folded) and hashed. Knows nothing about files.
#pragma once

#include <QByteArray>
#include <QString>

#include "ini_encoding.h"

namespace platform::ini {

inline bool isBlank(char c) { return c == ' ' || c == '\t'; }
inline bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

// Characters that end a line for this reader or for other readers of the file.
inline bool breaksLine(char16_t u) {
    return (u < 0x20 && u != u'\t') || u == 0x85 || u == 0x2028 || u == 0x2029;
}

inline qsizetype skipBlanks(const char* d, qsizetype i, qsizetype end) {
    while (i < end && isBlank(d[i])) ++i;
    return i;
}

inline qsizetype trimEnd(const char* d, qsizetype from, qsizetype end) {
    while (end > from && isBlank(d[end - 1])) --end;
    return end;
}

// A name or value as it is stored: line breaks as blanks, lone surrogates as
// U+FFFD unless kept (UTF-16 holds them), names without surrounding blanks.
// Gives a view of text or of buffer.
QStringView storedFormOf(QStringView text, bool trim, QString& buffer, bool keepSurrogates);

// Most names and values are printable ASCII without surrounding blanks.
inline QStringView storedForm(QStringView text, bool trim, QString& buffer, bool keepSurrogates = false) {
    const char16_t* p = text.utf16();
    const qsizetype n = text.size();
    bool plain = n == 0 || !trim || (p[0] != u' ' && p[n - 1] != u' ');
    for (qsizetype i = 0; plain && i < n; ++i) plain = p[i] >= 0x20 && p[i] < 0x7F;
    return plain ? text : storedFormOf(text, trim, buffer, keepSurrogates);
}

// Keys and sections are quoted only where a plain name would read back as
// another; a value is quoted where the reader would drop its blanks or quotes.
QString quotedName(QStringView name);
QStringView encodedKey(QStringView name, QString& buffer);
QStringView encodedSection(QStringView name, QString& buffer);
QStringView encodedValue(QStringView value, QString& buffer);

// The end of a name in double quotes with inner quotes doubled, from d[at] == '"'
// on: the index after its closing quote, or -1.
qsizetype quotedEnd(const char* d, qsizetype at, qsizetype end);
// The name a quoted spelling stands for, without its surrounding blanks.
QByteArray unquoted(QByteArrayView spelt);

// A name read (its spelling in a line) or given (text): a view only. Names come
// without surrounding blanks, so printable ASCII folds by lower-casing alone;
// anything else takes the full rule.
struct NameView {
    QByteArrayView bytes;
    QStringView text;
    Coding coding = Coding::Utf8;
    bool isText = false;

    static NameView ofText(QStringView t) {
        NameView n;
        n.text = t;
        n.isText = true;
        return n;
    }

    qsizetype size() const { return isText ? text.size() : bytes.size(); }
    char16_t at(qsizetype i) const { return isText ? text[i].unicode() : char16_t(uchar(bytes[i])); }
    QString toString() const { return isText ? text.toString() : decoded(bytes, coding); }
    static bool printable(char16_t u) { return u >= 0x20 && u <= 0x7E; }
    static char16_t lower(char16_t u) { return u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u; }

    // The name in its stored form, case folded: what lookups compare.
    QString folded() const;
    quint64 hash() const;
    bool operator==(const NameView& other) const;
};

// Per run, so that no file can be made of names that all hash alike.
quint64 sectionHash(quint64 name);
quint64 keyHash(quint64 name, qint32 section);

}  // namespace platform::ini
