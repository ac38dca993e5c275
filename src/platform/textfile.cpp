#include "textfile.h"

#include "errors.h"

namespace platform {

struct TextFileReader::Impl {};

TextFileReader::TextFileReader(const QString&) : impl_(std::make_unique<Impl>()) {}
TextFileReader::~TextFileReader() = default;
bool TextFileReader::eof() { return true; }
QByteArray TextFileReader::readLine() { return {}; }
void TextFileReader::close() {}
bool fileExists(const QString&) { return false; }

}  // namespace platform
