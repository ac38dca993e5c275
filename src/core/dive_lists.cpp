/*
 * Keeps dive lists as one run of bytes in which the texts lie end to end, each behind a header
 * with its length and character width. A list is its name, its height digits and then its codes,
 * and starts_ holds the offset of each list's first text. Readers go to that offset and step over
 * headers until they reach the text they want, so texts must never be stored out of this order.
 * The Builder writes the same layout directly while texts arrive in sequence, otherwise it notes
 * where each one lies, and finish() turns either state into a table.
 */
#include "core/dive_lists.h"

#include <cstring>

#include "platform/errors.h"
#include "platform/numbers.h"

using platform::numbers::strToInt;

namespace {

// A text's header: its length times two, plus one for two bytes a character, in
// seven bits a byte, lowest first, the top bit set on all bytes but the last.
const char* readHeader(const char* p, qsizetype& length, bool& wide) {
    // A one-byte text of 100 characters has the value 200, stored as 0xC8 0x01: 0x48 from the
    // first byte plus 1 << 7 from the second gives 200 again, so wide is false and length 100.
    quint64 value = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = static_cast<unsigned char>(*p++);
        value |= quint64(byte & 0x7F) << shift;
        if (!(byte & 0x80)) break;
    }
    wide = value & 1;
    length = qsizetype(value >> 1);
    return p;
}

// Copies a text's characters, one byte or two each, as UTF-16; gives the end of its bytes.
const char* copyChars(const char* p, qsizetype length, bool wide, char16_t* out) {
    if (wide) {
        std::memcpy(out, p, size_t(length) * 2);
        return p + length * 2;
    }
    // The cast matters where char is signed: byte 0xE9 would otherwise widen to 0xFFE9 instead of
    // 0x00E9.
    for (qsizetype k = 0; k < length; ++k) out[k] = static_cast<unsigned char>(p[k]);
    return p + length;
}

}  // namespace

QChar DiveLists::digitFor(int heightIndex) {
    return heightIndex >= 0 && heightIndex <= 4 ? QChar(u'0' + heightIndex) : QChar(u'9');
}

void DiveLists::appendText(QByteArray& to, QStringView text) {
    bool wide = false;
    // One character above 0xFF makes the whole text two bytes a character, as the header has a
    // single width flag.
    for (const QChar c : text) wide |= c.unicode() > 0xFF;
    const qsizetype start = to.size();
    // Ten bytes hold the longest header, a 64-bit value at seven bits a byte; truncate() below
    // drops what was not used.
    to.resize(start + 10 + text.size() * (wide ? 2 : 1));
    char* out = to.data() + start;
    for (quint64 value = quint64(text.size()) << 1 | quint64(wide);; value >>= 7) {
        const bool more = value >= 0x80;
        *out++ = char((value & 0x7F) | (more ? 0x80 : 0));
        if (!more) break;
    }
    if (wide) {
        std::memcpy(out, text.utf16(), size_t(text.size()) * 2);
        out += text.size() * 2;
    } else {
        for (const QChar c : text) *out++ = char(c.unicode());
    }
    to.truncate(out - to.constData());
}

// The pointer must stand on a header, because nothing in the bytes marks where a text begins.
const char* DiveLists::skip(const char* text) {
    qsizetype length = 0;
    bool wide = false;
    const char* p = readHeader(text, length, wide);
    return p + length * (wide ? 2 : 1);
}

QString DiveLists::decode(const char* text) {
    qsizetype length = 0;
    bool wide = false;
    const char* p = readHeader(text, length, wide);
    if (!wide) return QString::fromLatin1(p, length);
    QString out(length, Qt::Uninitialized);
    copyChars(p, length, wide, reinterpret_cast<char16_t*>(out.data()));
    return out;
}

void DiveLists::append(const List& list) {
    Texts texts = {list.name, list.heightDigits};
    for (int k = 1; k <= kDives; ++k) texts[size_t(1 + k)] = list.codes[size_t(k - 1)];
    append(texts);
}

void DiveLists::append(const Texts& texts) {
    starts_.push_back(texts_.size());
    appendText(texts_, texts[0]);
    appendText(texts_, texts[1].first(qMin<qsizetype>(texts[1].size(), kDives)));
    for (int i = 2; i < kTexts; ++i) appendText(texts_, texts[size_t(i)]);
}

void DiveLists::clear() {
    starts_ = {};
    texts_ = QByteArray();
}

void DiveLists::Builder::set(int number, int index, QStringView text) {
    const QStringView kept = index == 1 ? text.first(qMin<qsizetype>(text.size(), kDives)) : text;
    // While ordered, a text must be the next one of the last list, or the name of the following
    // list once the last is complete. Anything else, a repeated text included, switches for good
    // to the position table.
    if (ordered_) {
        const bool listGoesOn = number == int(starts_.size()) && index == nextIndex_ && index > 0;
        const bool listStarts = number == int(starts_.size()) + 1 && index == 0 && nextIndex_ % kTexts == 0;
        if (listGoesOn || listStarts) {
            if (listStarts) starts_.push_back(texts_.size());
            nextIndex_ = index + 1;
            appendText(texts_, kept);
            return;
        }
        leaveOrder();
    }
    if (size_t(number) > at_.size()) at_.resize(size_t(number));
    qint32& at = at_[size_t(number - 1)][size_t(index)];
    // The first text given for a place wins; later ones are ignored.
    if (at != 0) return;
    // Positions are stored plus one, so that 0 can mean no text yet.
    at = qint32(texts_.size()) + 1;
    appendText(texts_, kept);
}

// Where each text given so far is, for texts that come in any order from now on.
void DiveLists::Builder::leaveOrder() {
    ordered_ = false;
    at_.resize(starts_.size());
    const char* d = texts_.constData();
    for (size_t n = 0; n < starts_.size(); ++n) {
        const char* p = d + starts_[n];
        // Only the last list can be incomplete; it has nextIndex_ texts so far.
        const int texts = n + 1 < starts_.size() ? kTexts : nextIndex_;
        for (int i = 0; i < texts; ++i) {
            at_[n][size_t(i)] = qint32(p - d) + 1;
            p = skip(p);
        }
    }
    starts_ = {};
}

// Texts that came in order are already where the table keeps them; what
// follows the lists, such as the texts of lists beyond the count, is dropped.
DiveLists DiveLists::Builder::finish(int count, const Texts& missing) && {
    DiveLists lists;
    // Counts the lists that have all their texts: with two begun and the second still short, this
    // is 1, and a count of 2 must take the slower path to get its gaps filled.
    const int whole = int(starts_.size()) - (nextIndex_ == kTexts ? 0 : 1);
    if (ordered_ && count <= whole) {
        // The kept bytes end where list count + 1 starts, which is starts_[count] counted from 0.
        const qsizetype end = count <= 0                    ? 0
                              : count < int(starts_.size()) ? starts_[size_t(count)]
                                                            : texts_.size();
        starts_.resize(size_t(qMax(count, 0)));
        lists.starts_ = std::move(starts_);
        lists.starts_.shrink_to_fit();
        texts_.truncate(end);
        texts_.squeeze();
        lists.texts_ = std::move(texts_);
        return lists;
    }
    if (ordered_) leaveOrder();
    lists.starts_.reserve(size_t(qMax(count, 0)));
    const char* d = texts_.constData();
    for (int n = 1; n <= count; ++n) {
        lists.starts_.push_back(lists.texts_.size());
        for (int i = 0; i < kTexts; ++i) {
            const qint32 at = size_t(n) <= at_.size() ? at_[size_t(n - 1)][size_t(i)] : 0;
            if (at == 0) {
                appendText(lists.texts_, missing[size_t(i)]);
            } else {
                // Copies header and characters together, without decoding. The source is the
                // builder's own array, so growing the new table leaves d valid.
                lists.texts_.append(d + at - 1, skip(d + at - 1) - (d + at - 1));
            }
        }
    }
    return lists;
}

// A negative number throws, while 0 or one past the last list gives null, which the readers below
// turn into an empty text.
const char* DiveLists::find(int number) const {
    if (number < 0) throw platform::EListError(number);
    return number >= 1 && number <= count() ? texts_.constData() + starts_[size_t(number - 1)] : nullptr;
}

// Measures all texts first, so the buffer grows at most once and before any view points into it.
// The views hold only until the buffer changes, and number must be from 1 to count(), as it is not
// checked here.
void DiveLists::texts(int number, Texts& out, QString& buffer) const {
    const char* p = texts_.constData() + starts_[size_t(number - 1)];
    std::array<qsizetype, 2 + kDives> at;
    qsizetype characters = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        qsizetype length = 0;
        bool wide = false;
        readHeader(p, length, wide);
        at[i] = characters;
        characters += length;
        p = skip(p);
    }
    if (buffer.size() < characters) buffer.resize(characters);
    char16_t* chars = reinterpret_cast<char16_t*>(buffer.data());
    p = texts_.constData() + starts_[size_t(number - 1)];
    for (size_t i = 0; i < out.size(); ++i) {
        qsizetype length = 0;
        bool wide = false;
        p = readHeader(p, length, wide);
        char16_t* o = chars + at[i];
        p = copyChars(p, length, wide, o);
        out[i] = QStringView(o, length);
    }
}

DiveLists::List DiveLists::list(int number) const {
    List out;
    out.name = name(number);
    out.heightDigits = heightDigits(number);
    for (int k = 1; k <= kDives; ++k) out.codes[k - 1] = code(number, k);
    return out;
}

QString DiveLists::name(int number) const {
    const char* list = find(number);
    return list ? decode(list) : QString();
}

QString DiveLists::heightDigits(int number) const {
    const char* list = find(number);
    return list ? decode(skip(list)) : QString();
}

QString DiveLists::code(int number, int dive) const {
    const char* list = find(number);
    if (!list) return QString();
    // For dive 1 this skips two texts, the name and the height digits. A dive above kDives would
    // run on into the next list.
    for (int i = 0; i < 1 + dive; ++i) list = skip(list);
    return decode(list);
}

qint32 DiveLists::height(int number, int dive) const {
    const QString digits = heightDigits(number);
    // A dive beyond the digits passes an empty text to strToInt, which then decides the result.
    return strToInt(dive <= digits.size() ? QString(digits[dive - 1]) : QString());
}

qint32 DiveLists::currentNumber() const { return strToInt(current_); }

// Puts this run's lists behind the stored ones, shifting offsets by the stored bytes and the
// current number by the stored count. With 3 lists in 1200 bytes stored, a start of 400 becomes
// 1600 and current "2" becomes "5". An empty current falls back to the stored one; text that is no
// positive number stays as it is.
DiveLists DiveLists::afterBrokenStart(const DiveLists& stored, const DiveLists& thisRun) {
    DiveLists merged = stored;
    for (const qsizetype start : thisRun.starts_) merged.starts_.push_back(stored.texts_.size() + start);
    merged.texts_ += thisRun.texts_;
    const QString& last = thisRun.current_;
    const auto current = platform::numbers::tryStrToInt(last);
    if (last.isEmpty())
        merged.current_ = stored.current_;
    else if (current && *current > 0)
        merged.current_ = QString::number(*current + stored.count());
    else
        merged.current_ = last;
    return merged;
}
