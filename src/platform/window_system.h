// Questions put to the X server directly, where Qt's own record of a top-level
// window lags behind what the window manager did. Without X11 (the offscreen
// platform of the tests) every answer is "unknown".
#pragma once

#include <QMargins>
#include <QPoint>
#include <optional>

class QWidget;

namespace platform::window_system {

// Where the window's client area stands on the screen now.
std::optional<QPoint> clientPosition(const QWidget* window);

// The frame the window manager has put around the window, as it says itself
// (_NET_FRAME_EXTENTS). Qt's own frame margins can hold the size of a frame
// window that was still being set up, so they are not asked.
std::optional<QMargins> frameOf(const QWidget* window);

// The frame the window manager will put around a window that is not mapped yet
// (_NET_REQUEST_FRAME_EXTENTS): known before the window shows, so that it can
// appear at its final place and size. Unknown without a window manager, when it
// does not offer this, or when it does not answer within a second.
std::optional<QMargins> frameBeforeMapping(QWidget* window);

}  // namespace platform::window_system
