#include "numbers.h"

#include "errors.h"

namespace platform::numbers {

namespace {
std::optional<QChar> g_override;
}

QChar decimalSeparator() { return g_override.value_or(QLatin1Char('.')); }
void overrideDecimalSeparator(std::optional<QChar> separator) { g_override = separator; }

long double strToFloat(const QString& text) {
    if (auto v = tryStrToFloat(text)) return *v;
    throw EConvertError::notFloat(text);
}
std::optional<long double> tryStrToFloat(const QString&) { return std::nullopt; }

qint32 strToInt(const QString& text) {
    if (auto v = tryStrToInt(text)) return *v;
    throw EConvertError::notInteger(text);
}
std::optional<qint32> tryStrToInt(const QString&) { return std::nullopt; }

QString formatFloat(const char*, long double) { return {}; }

}  // namespace platform::numbers
