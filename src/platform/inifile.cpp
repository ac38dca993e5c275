/*
 * Gives keyed access to a settings file that is loaded on first use and held in memory. Reads and
 * writes go to the document, with values cut to length on the way out. updateFile() renders the
 * document, turns it back into the file's encoding and replaces the file. Every read or write
 * loads first, so by the time there is something to save it is known whether the file could be
 * read.
 */
#include "inifile.h"

#include <QFile>
#include <QFileInfo>

#include "errors.h"
#include "file_replace.h"
#include "ini_document.h"
#include "ini_encoding.h"
#include "numbers.h"

namespace platform {

namespace {

constexpr qsizetype kMaxValueLength = 2047;
constexpr qint64 kReadChunk = 1024 * 1024;

// The length to keep, without splitting a surrogate pair: when unit 2046, the last that fits, is a
// high surrogate, only 2046 units stay.
qsizetype cutLength(QStringView value) {
    if (value.size() <= kMaxValueLength) return value.size();
    return value[kMaxValueLength - 1].isHighSurrogate() ? kMaxValueLength - 1 : kMaxValueLength;
}

QString cut(QString value) {
    value.truncate(cutLength(value));
    return value;
}

}  // namespace

// A missing file leaves an empty document with unreadable false, so saving may create it. A file
// that is there but could not be read sets unreadable, which blocks saving.
struct IniFile::Impl {
    bool loaded = false;
    bool unreadable = false;
    bool tooLarge = false;
    bool changed = false;
    ini::TextBytes layout;
    ini::Document document;

    void load(const QString& fileName);
};

void IniFile::Impl::load(const QString& fileName) {
    // Set first, so a failed load is not tried again.
    loaded = true;
    const QFileInfo info(fileName);
    if (!info.exists()) return;
    // A folder, a device or a pipe under this name is never read (a pipe would block).
    QFile file(fileName);
    tooLarge = info.size() > kMaxFileSize;
    // The order counts: open() is reached only for a regular file of acceptable size.
    if (!info.isFile() || tooLarge || !file.open(QIODevice::ReadOnly)) {
        unreadable = true;
        return;
    }
    QByteArray bytes;
    bytes.reserve(info.size() + 1);
    while (true) {
        const QByteArray chunk = file.read(kReadChunk);
        if (chunk.isEmpty()) break;
        bytes += chunk;
        // The size is checked again while reading, since the file can grow after info was taken.
        if (bytes.size() > kMaxFileSize) break;
    }
    tooLarge = bytes.size() > kMaxFileSize;
    // An empty chunk means either the end or a failed read; only error() tells them apart.
    if (file.error() != QFileDevice::NoError || tooLarge) {
        unreadable = true;
        return;
    }
    layout = ini::fromFileBytes(std::move(bytes));
    document = ini::Document(std::move(layout.text),
                             layout.form == ini::FileForm::Utf16LE || layout.form == ini::FileForm::Utf16BE);
    // The document has the text now; layout stays for the form and the odd byte that saving needs.
    layout.text = QByteArray();
}

IniFile::IniFile(const QString& fileName) : fileName_(fileName), impl_(std::make_unique<Impl>()) {}
IniFile::~IniFile() = default;

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) {
    if (!impl_->loaded) impl_->load(fileName_);
    std::optional<QString> value = impl_->document.value(section, key);
    // Only a stored value is cut; the default comes back as given.
    return value ? cut(std::move(*value)) : defaultValue;
}

qint32 IniFile::readInteger(const QString& section, const QString& key, qint32 defaultValue) {
    // A missing key arrives here as an empty string, and whatever does not convert gives the
    // default.
    return numbers::tryStrToInt(readString(section, key, QString())).value_or(defaultValue);
}

void IniFile::readSection(const QString& section,
                          const std::function<void(QStringView, QStringView)>& visit) {
    if (!impl_->loaded) impl_->load(fileName_);
    impl_->document.forEachKey(
        section, [&](QStringView key, QStringView value) { visit(key, value.first(cutLength(value))); });
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    if (!impl_->loaded) impl_->load(fileName_);
    impl_->changed = true;
    impl_->document.setValue(section, key, value);
}

void IniFile::writeInteger(const QString& section, const QString& key, qint32 value) {
    writeString(section, key, QString::number(value));
}

void IniFile::writeSection(const QString& section, const ini::KeyWrites& keys) {
    if (!impl_->loaded) impl_->load(fileName_);
    impl_->changed = true;
    impl_->document.setValues(section, keys);
}

void IniFile::updateFile() {
    if (!impl_->changed) return;
    // The document lacks the file's text in this case, so saving it would wipe out what the file
    // holds.
    if (impl_->unreadable) throw EIniFileException(fileName_);
    const QByteArray bytes = ini::toFileBytes(impl_->layout, impl_->document.render());
    if (!replaceFileContents(fileName_, bytes)) throw EIniFileException(fileName_);
    // Reached only after the replacement succeeded, so a failed save can be tried again with the
    // writes still in memory.
    impl_->changed = false;
}

bool IniFile::tooLarge() {
    if (!impl_->loaded) impl_->load(fileName_);
    return impl_->tooLarge;
}

}  // namespace platform
