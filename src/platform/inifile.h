// A settings file by the old private-profile rules: defaults only for missing
// keys, values cut at 2047 characters, integers with "$"/"0x" hex, section and
// key names without regard to case. Parsed once; written back whole and
// atomically, keeping every key, section, comment and blank line it does not write.
//
// Where a section or a key occurs twice, the first one counts, for reading and
// writing alike; the later ones stay in the file unread. A file that cannot be
// read (a folder, a pipe, no permission, over 64 MB, too many sections or keys)
// gives the defaults and is never written over. Writes reach the disk only in
// updateFile(); the class never writes on its own.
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

    // The value without its surrounding blanks and one pair of surrounding double
    // quotes; the default only when the file, the section or the key is missing.
    QString readString(const QString& section, const QString& key, const QString& defaultValue);
    qint32 readInteger(const QString& section, const QString& key, qint32 defaultValue);

    // Writes are gathered and reach the disk in updateFile(). Line breaks in a
    // value or name become blanks; any other value reads back as written.
    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, qint32 value);

    // Writes the whole file at once (UTF-8, CR LF); throws EIniFileException
    // ("Unable to write to %s") and leaves the file as it was when that fails.
    // Does nothing when nothing was written.
    void updateFile();

private:
    struct Impl;
    QString fileName_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
