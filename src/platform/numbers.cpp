#include "numbers.h"

#include "errors.h"

#include <langinfo.h>
#include <locale.h>
#include <QByteArray>
#include <QLocale>
#include <array>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace platform::numbers {

namespace {

std::optional<QChar> g_override;

// The name LC_NUMERIC takes from the environment, in the C library's order.
QByteArray numericLocaleName() {
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const QByteArray value = qgetenv(variable);
        if (!value.isEmpty()) return value;
    }
    return QByteArrayLiteral("C");
}

QChar separatorOf(const QByteArray& name) {
    if (name == "C" || name == "POSIX" || name.startsWith("C.")) return QLatin1Char('.');
    // The C library's own data first; Qt's locale data covers names it has not installed.
    if (locale_t loc = newlocale(LC_NUMERIC_MASK, name.constData(), locale_t(nullptr))) {
        const QByteArray radix = nl_langinfo_l(RADIXCHAR, loc);
        const QByteArray codeset = nl_langinfo_l(CODESET, loc);
        freelocale(loc);
        const QString decoded = codeset == "UTF-8" ? QString::fromUtf8(radix) : QString::fromLatin1(radix);
        if (decoded.size() == 1) return decoded.front();
    }
    const QString point = QLocale(QString::fromLatin1(name)).decimalPoint();
    return point.size() == 1 ? point.front() : QLatin1Char('.');
}

// Conversions in the C locale, whatever LC_NUMERIC the process runs under.
locale_t cLocale() {
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return loc;
}

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

int hexValue(QChar c) {
    if (isDigit(c)) return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f') return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c.unicode() - u'A' + 10;
    return -1;
}

// A value as 18 significant decimal digits: value = 0.d1d2...d18 x 10^pointAt.
struct Digits {
    bool negative = false;
    std::string digits;
    int pointAt = 0;
};

Digits significantDigits(long double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17Le", value);
    Digits d;
    const char* p = buffer;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    // The radix character printf uses depends on the C locale; skip whatever it is.
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') d.digits.push_back(*p);
    if (*p == 'e') d.pointAt = std::atoi(p + 1) + 1;
    return d;
}

// Taken from the locale once, at start: on Linux a running process gets no word
// of a changed regional setting, so it keeps the separator it started with.
QChar& localeSeparator() {
    static QChar separator;
    return separator;
}

}  // namespace

void readDecimalSeparatorFromLocale() { localeSeparator() = separatorOf(numericLocaleName()); }

QChar decimalSeparator() {
    if (g_override) return *g_override;
    if (localeSeparator().isNull()) readDecimalSeparatorFromLocale();
    return localeSeparator();
}

void overrideDecimalSeparator(std::optional<QChar> separator) { g_override = separator; }

long double strToFloat(const QString& text) {
    if (auto v = tryStrToFloat(text)) return *v;
    throw EConvertError::notFloat(text);
}

std::optional<long double> tryStrToFloat(const QString& text) {
    const QChar separator = decimalSeparator();
    const qsizetype n = text.size();
    qsizetype i = 0;
    std::string number;  // rebuilt in C-locale form for strtold
    auto takeSign = [&] {
        if (i < n && (text[i] == u'+' || text[i] == u'-'))
            number.push_back(static_cast<char>(text[i++].unicode()));
    };
    auto takeDigits = [&] {
        const qsizetype from = i;
        for (; i < n && isDigit(text[i]); ++i) number.push_back(static_cast<char>(text[i].unicode()));
        return i - from;
    };

    while (i < n && text[i] == u' ') ++i;
    takeSign();
    qsizetype mantissaDigits = takeDigits();
    if (i < n && text[i] == separator) {
        ++i;
        number.push_back('.');
        mantissaDigits += takeDigits();
    }
    if (mantissaDigits == 0) return std::nullopt;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        number.push_back('e');
        takeSign();
        if (takeDigits() == 0) return std::nullopt;
    }
    while (i < n && text[i] == u' ') ++i;
    if (i != n) return std::nullopt;

    const long double value = strtold_l(number.c_str(), nullptr, cLocale());
    if (!std::isfinite(value)) return std::nullopt;  // overflow
    return value;
}

qint32 strToInt(const QString& text) {
    if (auto v = tryStrToInt(text)) return *v;
    throw EConvertError::notInteger(text);
}

std::optional<qint32> tryStrToInt(const QString& text) {
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && text[i] == u' ') ++i;

    qsizetype hexAt = -1;
    if (i < n && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X'))
        hexAt = i + 1;
    else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X'))
        hexAt = i + 2;

    if (hexAt >= 0) {
        if (hexAt == n) return std::nullopt;
        quint64 value = 0;
        for (qsizetype k = hexAt; k < n; ++k) {
            const int digit = hexValue(text[k]);
            if (digit < 0) return std::nullopt;
            value = value * 16 + static_cast<quint64>(digit);
            if (value > 0xFFFFFFFFu) return std::nullopt;
        }
        return static_cast<qint32>(static_cast<quint32>(value));
    }

    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    if (i == n) return std::nullopt;
    qint64 value = 0;
    for (; i < n; ++i) {
        if (!isDigit(text[i])) return std::nullopt;
        value = value * 10 + (text[i].unicode() - u'0');
        if (value > qint64(1) << 31) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<qint32>::max()) return std::nullopt;
    return static_cast<qint32>(value);
}

namespace {

// The value's magnitude in units of the last decimal, rounded as the 18-digit text
// would be (to nearest, ties to even), then half away from zero at the last
// decimal; exact by integer arithmetic where value = m × 2^e, so that value × 10^s
// = m × 5^s × 2^(s+e) fits 128 bits. Nothing outside about 1e-10 <= |value| < 1e18.
std::optional<unsigned __int128> roundedUnits(long double value, int decimals) {
    using U128 = unsigned __int128;
    constexpr int kDigits = 18;
    constexpr int kMostFives = 27;  // 5^27 < 2^63
    static const std::array<quint64, kMostFives + 1> fives = [] {
        std::array<quint64, kMostFives + 1> p{};
        p[0] = 1;
        for (size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 5;
        return p;
    }();
    static const std::array<quint64, 20> tens = [] {
        std::array<quint64, 20> p{};
        p[0] = 1;
        for (size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
        return p;
    }();
    if (std::numeric_limits<long double>::digits != 64 || decimals > 4) return std::nullopt;
    if (value == 0) return U128(0);

    int binaryExponent = 0;
    const long double fraction = std::frexp(std::fabs(value), &binaryExponent);  // in [0.5, 1)
    const auto mantissa = static_cast<quint64>(std::ldexp(fraction, 64));
    const int e = binaryExponent - 64;
    // The decimal exponent: 10^(point-1) <= |value| < 10^point; the estimate is at most one low.
    int point = (((binaryExponent - 1) * 78913) >> 18) + 1;
    U128 digits = 0;
    for (int tries = 0;; ++tries) {
        const int s = kDigits - point;
        if (s < 0 || s > kMostFives || tries == 2) return std::nullopt;
        const U128 scaled = U128(mantissa) * fives[static_cast<size_t>(s)];
        const int shift = -(s + e);
        if (shift <= 0 || shift >= 127) return std::nullopt;
        digits = scaled >> shift;
        if (digits >= tens[kDigits]) {
            ++point;
            continue;
        }
        const U128 rest = scaled & ((U128(1) << shift) - 1);
        const U128 half = U128(1) << (shift - 1);
        if (rest > half || (rest == half && (digits & 1))) ++digits;
        if (digits == tens[kDigits]) {
            digits = tens[kDigits - 1];
            ++point;
        }
        break;
    }

    const int keep = point + decimals;
    if (keep < 0) return U128(0);
    if (keep >= kDigits) return digits * tens[static_cast<size_t>(keep - kDigits)];
    const quint64 dropped = tens[static_cast<size_t>(kDigits - keep)];
    const U128 units = digits / dropped;
    return units + (digits % dropped >= dropped / 2 ? 1 : 0);
}

void appendDigits(QString& out, quint64 value, int width) {
    char buffer[24];
    int n = 0;
    do {
        buffer[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0 || n < width);
    while (n > 0) out += QLatin1Char(buffer[--n]);
}

}  // namespace

QString formatFloat(const char* pattern, long double value) {
    // Only "0", "0.0", "0.00", ...: the number of zeros after the point is the number of decimals.
    const char* point = std::strchr(pattern, '.');
    const int decimals = point ? static_cast<int>(std::strlen(point + 1)) : 0;

    if (std::isnan(value)) return QStringLiteral("NAN");
    if (std::isinf(value)) return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");

    if (const auto units = roundedUnits(value, decimals)) {
        quint64 scale = 1;
        for (int i = 0; i < decimals; ++i) scale *= 10;
        QString out;
        out.reserve(24);
        if (std::signbit(value) && *units != 0) out += QLatin1Char('-');
        appendDigits(out, static_cast<quint64>(*units / scale), 1);
        if (decimals > 0) {
            out += decimalSeparator();
            appendDigits(out, static_cast<quint64>(*units % scale), decimals);
        }
        return out;
    }

    Digits d = significantDigits(value);
    std::string& digits = d.digits;
    // Half away from zero at the last decimal, on the 18-digit text.
    const int keep = d.pointAt + decimals;
    if (keep < 0) {
        digits.clear();
    } else if (keep < static_cast<int>(digits.size())) {
        const bool up = digits[static_cast<size_t>(keep)] >= '5';
        digits.resize(static_cast<size_t>(keep));
        if (up) {
            auto it = digits.rbegin();
            for (; it != digits.rend() && *it == '9'; ++it) *it = '0';
            if (it != digits.rend()) {
                ++*it;
            } else {
                digits.insert(digits.begin(), '1');
                ++d.pointAt;
            }
        }
    }

    // Lay the digits out around the point, zero-filled on both sides.
    auto digitAt = [&](int pos) {
        return pos >= 0 && pos < static_cast<int>(digits.size()) ? digits[static_cast<size_t>(pos)] : '0';
    };
    std::string whole, fraction;
    for (int pos = 0; pos < d.pointAt; ++pos) whole.push_back(digitAt(pos));
    for (int pos = d.pointAt; pos < d.pointAt + decimals; ++pos) fraction.push_back(digitAt(pos));
    const size_t firstNonZero = whole.find_first_not_of('0');
    whole = firstNonZero == std::string::npos ? std::string("0") : whole.substr(firstNonZero);

    // A value that rounds to zero shows no sign.
    const bool zero = whole == "0" && fraction.find_first_not_of('0') == std::string::npos;
    QString out;
    if (d.negative && !zero) out += QLatin1Char('-');
    out += QLatin1String(whole.data(), static_cast<qsizetype>(whole.size()));
    if (decimals > 0) {
        out += decimalSeparator();
        out += QLatin1String(fraction.data(), static_cast<qsizetype>(fraction.size()));
    }
    return out;
}

}  // namespace platform::numbers
