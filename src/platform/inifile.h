// A settings file by the old private-profile rules: defaults only for missing
// keys, values cut at 2047 characters, integers with "$"/"0x" hex, section and
// key names without regard to case. Read once; written back whole, so that a
// save either replaces the file or leaves it byte for byte as it was.
//
// The syntax lives in ini::Document, the encodings in ini_encoding.h and the
// safe replacement in file_replace.h. A file that cannot be read (a folder, a
// pipe, no permission, over kMaxFileSize) gives the defaults and is never
// written over. Writes reach the disk only in updateFile().
#pragma once

#include <QString>
#include <functional>
#include <memory>

namespace platform {

namespace ini {
class KeyWrites;
}

class IniFile {
public:
    // A bigger file is not read; writing is then refused so that its text is not lost.
    static constexpr qint64 kMaxFileSize = 64ll * 1024 * 1024;

    explicit IniFile(const QString& fileName);
    ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    const QString& fileName() const { return fileName_; }

    // The value without its surrounding blanks and one pair of matching quotes,
    // single or double; the default only when the file, the section or the key
    // is missing.
    QString readString(const QString& section, const QString& key, const QString& defaultValue);
    qint32 readInteger(const QString& section, const QString& key, qint32 defaultValue);
    // Every key line of the section in one pass, in file order: its name in the
    // folded form that names are matched in (lower case for plain ASCII), its
    // value as readString gives it. Where a name comes again, the first line
    // counts and the later ones may be shown too. Both views last for the call.
    void readSection(const QString& section, const std::function<void(QStringView, QStringView)>& visit);

    // Writes are gathered and reach the disk in updateFile(). Line breaks in a
    // value or name become blanks; any other value reads back as written.
    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, qint32 value);
    // As writeString for each of the keys in order, in one pass over the section.
    // The section takes no more writes afterwards, and when this created it, no
    // single reads either.
    void writeSection(const QString& section, const ini::KeyWrites& keys);

    // Writes the whole file in the encoding it was read in where every character
    // fits, else UTF-8; throws EIniFileException ("Unable to write to %s") and
    // leaves the file as it was when that fails. Does nothing when nothing was written.
    void updateFile();

    // True when the file is over kMaxFileSize: it is neither read nor written.
    bool tooLarge();

private:
    struct Impl;
    QString fileName_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
