// Line-by-line reading of an 8-bit text file by the old rules: CR ends a line,
// an LF right after it belongs to that end, a lone LF is an ordinary character,
// Ctrl-Z ends the file. Failures raise EInOutError with the old codes.
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

namespace platform {

class TextFileReader {
public:
    // Opens for reading only; throws EInOutError.
    explicit TextFileReader(const QString& fileName);
    ~TextFileReader();
    TextFileReader(const TextFileReader&) = delete;
    TextFileReader& operator=(const TextFileReader&) = delete;

    // True when no character is left or the next one is Ctrl-Z.
    bool eof();
    // The next line without its end; an empty line past the end of the file.
    QByteArray readLine();
    void close();
    // The file's size in bytes as it was opened, Ctrl-Z and all.
    qint64 size() const { return size_; }

    // Test seam: a read or end test fails with this code from the next call on.
    void failNextWith(int code) { failCode_ = code; }
    // Test seam: reading line lineNumber (from 1) fails with this code; end tests do not.
    void failLineWith(int lineNumber, int code) {
        failLine_ = lineNumber;
        failLineCode_ = code;
    }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int failCode_ = 0;
    int failLine_ = 0;
    int failLineCode_ = 0;
    int linesRead_ = 0;
    qint64 size_ = 0;
};

// True for a regular file (or a link to one) of that name; false for a folder.
bool fileExists(const QString& fileName);

}  // namespace platform
