// A settings file by the old private-profile rules: defaults only for missing
// keys, values cut at 2047 characters, integers with "$"/"0x" hex, section and
// key names without regard to case. Parsed once; written back whole and
// atomically, keeping every key and section the program does not know.
#pragma once

#include <QString>
#include <memory>

namespace platform {

class IniFile {
public:
    explicit IniFile(const QString& fileName);
    ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    const QString& fileName() const { return fileName_; }

    QString readString(const QString& section, const QString& key, const QString& defaultValue);
    qint32 readInteger(const QString& section, const QString& key, qint32 defaultValue);

    // Writes are gathered and reach the disk in updateFile().
    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, qint32 value);

    // Writes the whole file at once; throws EIniFileException ("Unable to write to %s")
    // and leaves the file as it was when that fails.
    void updateFile();

private:
    struct Impl;
    QString fileName_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
