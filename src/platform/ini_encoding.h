// How the settings file's bytes become text and back. A byte-order mark tells
// UTF-16 (either order) or marks UTF-8; without one, each line is UTF-8 when it
// is valid UTF-8 and Windows-1252 when not. Knows nothing about INI syntax.
#pragma once

#include <QByteArray>
#include <QString>

namespace platform::ini {

enum class FileForm { EightBit, Utf8Mark, Utf16LE, Utf16BE };

// The file's text as the parser reads it: 8-bit files as the bytes after their
// mark; UTF-16 as generalised UTF-8 (lone surrogates kept in three bytes), which
// parses alike and converts back to the same bytes.
struct TextBytes {
    FileForm form = FileForm::EightBit;
    QByteArray text;
    QByteArray oddByte;  // a UTF-16 file's last byte when its length is odd
};

TextBytes fromFileBytes(QByteArray bytes);
QByteArray toFileBytes(const TextBytes& layout, const QByteArray& text);

// Well-formed UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool isUtf8(const char* begin, const char* end);

enum class Coding : quint8 { Utf8, Windows1252 };

// Lines taken as UTF-8 decode generalised UTF-8 too.
void appendDecoded(QByteArrayView bytes, Coding coding, QString& out);
QString decoded(QByteArrayView bytes, Coding coding);
// The same as a view of buffer, which keeps its room from call to call.
QStringView decodedInto(QByteArrayView bytes, Coding coding, QString& buffer);

// Appends the text in Windows-1252; false, with out as it was, when a character
// has no code there.
bool appendWindows1252(QStringView text, QByteArray& out);
// Appends the text in UTF-8; a lone surrogate as generalised UTF-8.
void appendUtf8(QStringView text, QByteArray& out);

}  // namespace platform::ini
