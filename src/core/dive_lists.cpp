#include "core/dive_lists.h"

#include <cstring>

#include "platform/errors.h"
#include "platform/numbers.h"

using platform::numbers::strToInt;

namespace {

constexpr int kNameText = 1;

// A text's header: its length times two, plus one for two bytes a character, in
// seven bits a byte, lowest first, the top bit set on all bytes but the last.
const char* readHeader(const char* p, qsizetype& length, bool& wide) {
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

}  // namespace

QChar DiveLists::digitFor(int heightIndex) {
    return heightIndex >= 0 && heightIndex <= 4 ? QChar(u'0' + heightIndex) : QChar(u'9');
}

void DiveLists::appendText(QStringView text) {
    bool wide = false;
    for (const QChar c : text) wide |= c.unicode() > 0xFF;
    for (quint64 value = quint64(text.size()) << 1 | quint64(wide);; value >>= 7) {
        const bool more = value >= 0x80;
        texts_.append(char((value & 0x7F) | (more ? 0x80 : 0)));
        if (!more) break;
    }
    const qsizetype at = texts_.size();
    texts_.resize(at + text.size() * (wide ? 2 : 1));
    char* out = texts_.data() + at;
    if (wide) {
        std::memcpy(out, text.utf16(), size_t(text.size()) * 2);
    } else {
        for (const QChar c : text) *out++ = char(c.unicode());
    }
}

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
    std::memcpy(out.data(), p, size_t(length) * 2);
    return out;
}

void DiveLists::append(const List& list) {
    std::array<QStringView, kDives> codes;
    for (int k = 0; k < kDives; ++k) codes[k] = list.codes[k];
    append(list.name, list.heightDigits, codes);
}

void DiveLists::append(QStringView name, QStringView heightDigits,
                       const std::array<QStringView, kDives>& codes) {
    starts_.push_back(texts_.size());
    appendText(heightDigits.first(qMin<qsizetype>(heightDigits.size(), kDives)));
    appendText(name);
    for (const QStringView code : codes) appendText(code);
}

void DiveLists::reserve(int lists, qsizetype characters) {
    starts_.reserve(starts_.size() + size_t(lists));
    texts_.reserve(texts_.size() + characters + qsizetype(lists) * (2 + kDives));
}

void DiveLists::clear() {
    starts_ = {};
    texts_ = QByteArray();
}

const char* DiveLists::find(int number) const {
    if (number < 0) throw platform::EListError(number);
    return number >= 1 && number <= count() ? texts_.constData() + starts_[size_t(number - 1)] : nullptr;
}

QStringView DiveLists::text(int number, int index, QString& buffer) const {
    const char* p = texts_.constData() + starts_[size_t(number - 1)];
    for (int i = 0; i < index; ++i) p = skip(p);
    qsizetype length = 0;
    bool wide = false;
    p = readHeader(p, length, wide);
    buffer.resize(length);
    if (wide) {
        std::memcpy(buffer.data(), p, size_t(length) * 2);
    } else {
        char16_t* out = reinterpret_cast<char16_t*>(buffer.data());
        for (qsizetype i = 0; i < length; ++i) out[i] = static_cast<unsigned char>(p[i]);
    }
    return buffer;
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
    return list ? decode(skip(list)) : QString();
}

QString DiveLists::heightDigits(int number) const {
    const char* list = find(number);
    return list ? decode(list) : QString();
}

QString DiveLists::code(int number, int dive) const {
    const char* list = find(number);
    if (!list) return QString();
    for (int i = 0; i < kNameText + dive; ++i) list = skip(list);
    return decode(list);
}

qint32 DiveLists::height(int number, int dive) const {
    const QString digits = heightDigits(number);
    return strToInt(dive <= digits.size() ? QString(digits[dive - 1]) : QString());
}

qint32 DiveLists::currentNumber() const { return strToInt(current_); }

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
