// Number conversion as the old platform did it: text to extended-precision
// float, text to 32-bit integer (with the hexadecimal prefixes), and the "0.0" /
// "0.00" patterns (half away from zero). The decimal separator is the user's
// (LC_NUMERIC as the program started) unless a test overrides it.
#pragma once

#include <QChar>
#include <QString>
#include <optional>

namespace platform::numbers {

// The separator of the user's locale, read once: the first use reads it unless
// the program has called readDecimalSeparatorFromLocale() at start.
QChar decimalSeparator();
// Takes the separator from the locale the environment names now.
void readDecimalSeparatorFromLocale();
// Tests set a separator here; nullopt goes back to the user's locale.
void overrideDecimalSeparator(std::optional<QChar> separator);

// Optional code-32 blanks, optional sign, digits, optional separator and digits
// (".5" and "5." both read; at least one digit), optional exponent with at least
// one digit, optional code-32 blanks. Throws EConvertError otherwise.
long double strToFloat(const QString& text);
std::optional<long double> tryStrToFloat(const QString& text);

// Leading code-32 blanks, then a sign and decimal digits in the 32-bit range, or
// "$", "x", "X", "0x", "0X" and at most 32 bits of hexadecimal; nothing after.
// Throws EConvertError ("'%s' is not a valid integer value") otherwise.
qint32 strToInt(const QString& text);
std::optional<qint32> tryStrToInt(const QString& text);

// Pattern with one or two decimals ("0.0", "0.00"): at least one digit before the
// separator, no thousands separator; the value is taken to 18 significant digits,
// then rounded half away from zero.
QString formatFloat(const char* pattern, long double value);

}  // namespace platform::numbers
