/*
 * Builds the user-facing texts of the error types and reads them back from a caught exception.
 * Each constructor hands its finished text to Exception, which keeps it as UTF-8 for what() and as
 * a QString for messageOf().
 */
#include "errors.h"

namespace platform {

Exception::Exception(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}

EConvertError EConvertError::notFloat(const QString& text) {
    return EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
}

EConvertError EConvertError::notInteger(const QString& text) {
    return EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
}

QString EInOutError::messageFor(int code) {
    switch (code) {
        case 2:
            return QStringLiteral("File not found");
        case 3:
            return QStringLiteral("Invalid filename");
        case 4:
            return QStringLiteral("Too many open files");
        case 5:
            return QStringLiteral("File access denied");
        case 100:
            return QStringLiteral("Read beyond end of file");
        case 101:
            return QStringLiteral("Disk full");
        case 106:
            return QStringLiteral("Invalid numeric input");
        default:
            // A code without its own text stays visible as a number: 32 gives "I/O error 32".
            return QStringLiteral("I/O error %1").arg(code);
    }
}

// messageFor() is static, so it can run before the base class is constructed.
EInOutError::EInOutError(int code) : Exception(messageFor(code)), code_(code) {}

EListError::EListError(int index) : Exception(QStringLiteral("List index out of bounds (%1)").arg(index)) {}

EInvalidGridOperation::EInvalidGridOperation() : Exception(QStringLiteral("Grid index out of range")) {}

EIniFileException::EIniFileException(const QString& fileName)
    : Exception(QStringLiteral("Unable to write to %1").arg(fileName)) {}

QString messageOf(const std::exception& error) {
    // The cast looks at the object's dynamic type, so callers must catch by reference: a copy
    // sliced to std::exception would lose the QString.
    if (const auto* own = dynamic_cast<const Exception*>(&error)) return own->message();
    return QString::fromUtf8(error.what());
}

}  // namespace platform
