// Helpers for the tests that need no GUI: the decimal separator set for one
// test, a temporary start folder, and a record of the messages a rule showed.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <optional>

#include "platform/numbers.h"

// Sets the decimal separator for the lifetime of the object.
class ScopedSeparator {
public:
    explicit ScopedSeparator(QChar separator) { platform::numbers::overrideDecimalSeparator(separator); }
    ~ScopedSeparator() { platform::numbers::overrideDecimalSeparator(std::nullopt); }
};

// A fresh temporary folder made the current directory for the lifetime of the object.
class ScopedStartDir {
public:
    // In the given folder, or else in the system's temporary folder.
    explicit ScopedStartDir(const QString& parent = QString())
        : dir_(parent.isEmpty() ? QTemporaryDir() : QTemporaryDir(parent + QStringLiteral("/start-XXXXXX"))),
          previous_(QDir::currentPath()) {
        QDir::setCurrent(dir_.path());
    }
    ~ScopedStartDir() { QDir::setCurrent(previous_); }
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
    QString previous_;
};

// The messages shown through show(), in order.
struct ShownMessages {
    QStringList shown;
    std::function<void(const QString&)> show() {
        return [this](const QString& text) { shown << text; };
    }
};
