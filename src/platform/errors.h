// The program's error types: each carries the user-facing message of the old
// platform it stands in for. Building the message text is done here, once.
#pragma once

#include <QString>
#include <stdexcept>

namespace platform {

class Exception : public std::runtime_error {
public:
    explicit Exception(const QString& message);
    const QString& message() const { return message_; }
    // The class name shown by the last-resort handler ("EConvertError", ...).
    virtual const char* className() const { return "Exception"; }

private:
    QString message_;
};

// A text that is no number ("'%s' is not a valid floating point value", ...).
class EConvertError : public Exception {
public:
    using Exception::Exception;
    const char* className() const override { return "EConvertError"; }
    static EConvertError notFloat(const QString& text);
    static EConvertError notInteger(const QString& text);
};

// A failed file operation, with the old platform's error code.
class EInOutError : public Exception {
public:
    explicit EInOutError(int code);
    int code() const { return code_; }
    const char* className() const override { return "EInOutError"; }
    static QString messageFor(int code);

private:
    int code_;
};

// "List index out of bounds (%d)"
class EListError : public Exception {
public:
    explicit EListError(int index);
    const char* className() const override { return "EStringListError"; }
};

// "Grid index out of range"
class EInvalidGridOperation : public Exception {
public:
    EInvalidGridOperation();
    const char* className() const override { return "EInvalidGridOperation"; }
};

// "Unable to write to %s"
class EIniFileException : public Exception {
public:
    explicit EIniFileException(const QString& fileName);
    const char* className() const override { return "EIniFileException"; }
};

// The user-facing message of any error: its own message, else what() as UTF-8.
QString messageOf(const std::exception& error);

}  // namespace platform
