// Shared helpers for the widget tests: scripted dialogs installed per test, and
// those of the tests without a GUI.
#pragma once

#include "core_support.h"
#include "platform/application.h"
#include "platform/dialogs.h"

#include <gtest/gtest.h>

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
