// Shared helpers for the widget tests: scripted dialogs installed per test, a
// temporary start folder, the decimal separator set for one test.
#pragma once

#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

// Installs a ScriptedDialogs for the lifetime of the object.
class ScopedDialogs {
public:
    ScopedDialogs() {
        auto scripted = std::make_unique<platform::ScriptedDialogs>();
        dialogs_ = scripted.get();
        previous_ = platform::Application::instance().setDialogs(std::move(scripted));
    }
    ~ScopedDialogs() { platform::Application::instance().setDialogs(std::move(previous_)); }
    platform::ScriptedDialogs& operator*() { return *dialogs_; }
    platform::ScriptedDialogs* operator->() { return dialogs_; }

private:
    platform::ScriptedDialogs* dialogs_;
    std::unique_ptr<platform::Dialogs> previous_;
};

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
