// Every event goes to its handler through dispatch(): what escapes the handler
// is shown by the default error display, and the code that raised the event goes
// on. No exception ever crosses Qt's event loop.
#pragma once

#include <exception>
#include <functional>
#include <utility>

namespace platform {

// Runs the handler; returns false when it failed (its error was shown).
bool dispatch(const std::function<void()>& handler);

// Shows an error as the default error display does.
void showException(const std::exception& error);

// Fires an event: calls the bound handler, if any, through dispatch().
template <class Handler, class... Args>
bool fire(const Handler& handler, Args&&... args) {
    if (!handler) return true;
    return dispatch([&] { handler(std::forward<Args>(args)...); });
}

}  // namespace platform
