#include "inifile.h"

#include "errors.h"

namespace platform {

struct IniFile::Impl {};

IniFile::IniFile(const QString& fileName) : fileName_(fileName), impl_(std::make_unique<Impl>()) {}
IniFile::~IniFile() = default;
QString IniFile::readString(const QString&, const QString&, const QString& d) { return d; }
qint32 IniFile::readInteger(const QString&, const QString&, qint32 d) { return d; }
void IniFile::writeString(const QString&, const QString&, const QString&) {}
void IniFile::writeInteger(const QString&, const QString&, qint32) {}
void IniFile::updateFile() {}

}  // namespace platform
