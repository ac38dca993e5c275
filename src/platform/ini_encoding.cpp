/*
 * Turns the bytes of a file into the 8-bit text that edits work on and back again, and converts
 * single pieces of that text to and from UTF-16. fromFileBytes tells the form by the byte order
 * mark, and its result must be kept until toFileBytes, which puts back the mark and any odd last
 * byte around the edited text. UTF-16 passes through generalised UTF-8 in between, so lone
 * surrogates survive the round trip. The piecewise functions append to a caller's buffer or reuse
 * it, and one table serves Windows-1252 in both directions.
 */
#include "ini_encoding.h"

#include <algorithm>
#include <iterator>

namespace platform::ini {

namespace {

// Bytes 0x80 to 0x9F; the five unassigned codes keep their own value, as Windows maps them.
constexpr char16_t kHigh1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

bool continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// The length of the generalised UTF-8 sequence at p, or 0 when none starts there;
// strict also refuses surrogates.
int sequenceLength(const unsigned char* p, const unsigned char* end, bool strict) {
    // The caller makes sure that p < end, since the first byte is read unchecked; later bytes are
    // read only once left allows it.
    const unsigned char b = p[0];
    const qsizetype left = end - p;
    if (b < 0x80) return 1;
    // Leads C0 and C1 could only spell ASCII in two bytes, so they fall through to 0.
    if (b >= 0xC2 && b <= 0xDF) return left >= 2 && continuation(p[1]) ? 2 : 0;
    if (b >= 0xE0 && b <= 0xEF) {
        if (left < 3 || !continuation(p[1]) || !continuation(p[2])) return 0;
        // Overlong: E0 9F BF would give U+07FF, which fits in two bytes.
        if (b == 0xE0 && p[1] < 0xA0) return 0;
        // ED A0 80 is U+D800, the first surrogate.
        if (strict && b == 0xED && p[1] >= 0xA0) return 0;
        return 3;
    }
    if (b >= 0xF0 && b <= 0xF4) {
        if (left < 4 || !continuation(p[1]) || !continuation(p[2]) || !continuation(p[3])) return 0;
        // F0 below 90 is overlong, and F4 above 8F would pass U+10FFFF.
        if ((b == 0xF0 && p[1] < 0x90) || (b == 0xF4 && p[1] > 0x8F)) return 0;
        return 4;
    }
    return 0;
}

void appendUnits16(QByteArray& out, char16_t u, bool bigEndian) {
    const char low = char(u & 0xFF);
    const char high = char(u >> 8);
    out.append(bigEndian ? high : low).append(bigEndian ? low : high);
}

}  // namespace

TextBytes fromFileBytes(QByteArray bytes) {
    TextBytes result;
    const bool le = bytes.startsWith("\xFF\xFE");
    if (le || bytes.startsWith("\xFE\xFF")) {
        result.form = le ? FileForm::Utf16LE : FileForm::Utf16BE;
        // The mark takes two bytes, so an odd size means half a unit at the end; the division
        // below drops it, and it is kept here for writing back.
        if (bytes.size() % 2 != 0) result.oddByte = bytes.right(1);
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData()) + 2;
        const qsizetype units = (bytes.size() - 2) / 2;
        QString text(units, Qt::Uninitialized);
        char16_t* out = reinterpret_cast<char16_t*>(text.data());
        for (qsizetype i = 0; i < units; ++i, p += 2)
            out[i] = le ? char16_t(p[0] | p[1] << 8) : char16_t(p[0] << 8 | p[1]);
        appendUtf8(text, result.text);
        return result;
    }
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        result.form = FileForm::Utf8Mark;
        bytes.remove(0, 3);
    }
    result.text = std::move(bytes);
    return result;
}

// Only the form and odd byte of layout are used; the text comes from the second argument.
QByteArray toFileBytes(const TextBytes& layout, const QByteArray& text) {
    switch (layout.form) {
        case FileForm::EightBit:
            return text;
        case FileForm::Utf8Mark:
            return "\xEF\xBB\xBF" + text;
        case FileForm::Utf16LE:
        case FileForm::Utf16BE:
            break;
    }
    const bool bigEndian = layout.form == FileForm::Utf16BE;
    const QString units = decoded(text, Coding::Utf8);
    QByteArray out;
    out.reserve(2 + 2 * units.size() + 1);
    appendUnits16(out, 0xFEFF, bigEndian);
    for (const QChar c : units) appendUnits16(out, c.unicode(), bigEndian);
    return out + layout.oddByte;
}

bool isUtf8(const char* begin, const char* end) {
    const auto* p = reinterpret_cast<const unsigned char*>(begin);
    const auto* e = reinterpret_cast<const unsigned char*>(end);
    while (p < e) {
        if (*p < 0x80) {
            ++p;
            continue;
        }
        // Strict, so an encoded surrogate makes the whole range count as not UTF-8, as does a
        // sequence cut off by end.
        const int n = sequenceLength(p, e, true);
        if (n == 0) return false;
        p += n;
    }
    return true;
}

void appendDecoded(QByteArrayView bytes, Coding coding, QString& out) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    // Never more units than bytes.
    const qsizetype start = out.size();
    out.resize(start + bytes.size());
    char16_t* const begin = reinterpret_cast<char16_t*>(out.data()) + start;
    char16_t* o = begin;
    if (coding == Coding::Windows1252) {
        // One unit for each byte fills the resized string exactly, so nothing is truncated here.
        for (; p < end; ++p) *o++ = *p >= 0x80 && *p < 0xA0 ? kHigh1252[*p - 0x80] : char16_t(*p);
        return;
    }
    while (p < end) {
        if (*p < 0x80) {
            *o++ = *p++;
            continue;
        }
        const int n = sequenceLength(p, end, false);
        char32_t c;
        switch (n) {
            case 0:
                c = 0xFFFD;
                break;
            case 2:
                c = char32_t(p[0] & 0x1F) << 6 | (p[1] & 0x3F);
                break;
            case 3:
                c = char32_t(p[0] & 0x0F) << 12 | char32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F);
                break;
            default:
                c = char32_t(p[0] & 0x07) << 18 | char32_t(p[1] & 0x3F) << 12 | char32_t(p[2] & 0x3F) << 6 |
                    (p[3] & 0x3F);
        }
        // A bad byte is skipped alone, which keeps the loop moving: E2 82 41 gives U+FFFD twice,
        // then "A".
        p += std::max(n, 1);
        if (c >= 0x10000) {
            *o++ = QChar::highSurrogate(c);
            *o++ = QChar::lowSurrogate(c);
        } else {
            *o++ = char16_t(c);
        }
    }
    out.truncate(start + (o - begin));
}

QString decoded(QByteArrayView bytes, Coding coding) {
    QString s;
    appendDecoded(bytes, coding, s);
    return s;
}

// The view points into buffer and lasts until that changes. The buffer may stay longer than the
// view, so take the length from the view.
QStringView decodedInto(QByteArrayView bytes, Coding coding, QString& buffer) {
    const qsizetype n = bytes.size();
    if (buffer.size() < n) buffer.resize(n);
    char16_t* out = reinterpret_cast<char16_t*>(buffer.data());
    for (qsizetype i = 0; i < n; ++i) {
        const auto b = uchar(bytes[i]);
        if (b >= 0x80) {
            // appendDecoded adds at the end, so the ASCII units written so far are dropped and
            // decoding starts over.
            buffer.resize(0);
            appendDecoded(bytes, coding, buffer);
            return buffer;
        }
        out[i] = b;
    }
    return QStringView(out, n);
}

// Room for the most bytes the text can take; the caller cuts what is left over.
char* grow(QByteArray& out, qsizetype bytes) {
    // Resizing may move the data, so the pointer is taken afterwards and holds only until out is
    // next resized.
    const qsizetype start = out.size();
    out.resize(start + bytes);
    return out.data() + start;
}

// On false, out is as it was before the call, so the caller can append in another coding.
bool appendWindows1252(QStringView text, QByteArray& out) {
    const qsizetype start = out.size();
    char* o = grow(out, text.size());
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        // U+0080 to U+009F must go through the table: U+0081 is found there, U+0080 is not and
        // fails. U+2122 sits at index 25 and becomes 0x99.
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            *o++ = char(c);
            continue;
        }
        const auto* found = std::find(std::begin(kHigh1252), std::end(kHigh1252), c);
        if (found == std::end(kHigh1252)) {
            out.truncate(start);
            return false;
        }
        *o++ = char(0x80 + (found - std::begin(kHigh1252)));
    }
    return true;
}

void appendUtf8(QStringView text, QByteArray& out) {
    const char16_t* p = text.utf16();
    const char16_t* end = p + text.size();
    // Three bytes a unit is enough, as a surrogate pair takes four for its two units.
    char* const begin = grow(out, 3 * text.size());
    char* o = begin;
    while (p < end) {
        const char16_t u = *p++;
        char32_t c = u;
        if (u < 0x80) {
            *o++ = char(u);
            continue;
        }
        // A surrogate without its partner stays in c and is written as three bytes below, U+D800
        // as ED A0 80.
        if (QChar::isHighSurrogate(u) && p < end && QChar::isLowSurrogate(*p))
            c = QChar::surrogateToUcs4(u, *p++);
        if (c < 0x800) {
            *o++ = char(0xC0 | (c >> 6));
        } else if (c < 0x10000) {
            *o++ = char(0xE0 | (c >> 12));
            *o++ = char(0x80 | ((c >> 6) & 0x3F));
        } else {
            *o++ = char(0xF0 | (c >> 18));
            *o++ = char(0x80 | ((c >> 12) & 0x3F));
            *o++ = char(0x80 | ((c >> 6) & 0x3F));
        }
        *o++ = char(0x80 | (c & 0x3F));
    }
    // Cuts the unused room: one unit U+00E9 reserves three bytes, writes two and gives back one.
    out.truncate(out.size() - (3 * text.size() - (o - begin)));
}

}  // namespace platform::ini
