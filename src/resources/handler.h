// Binds an event to a method of its window, as a window description names the
// handler of each event: the method gets the event's arguments as they come.
#pragma once

#include <utility>

namespace resources {

template <class Window, class... Args>
auto handler(Window* window, void (Window::*method)(Args...)) {
    return [window, method](Args... args) { (window->*method)(std::forward<Args>(args)...); };
}

}  // namespace resources
