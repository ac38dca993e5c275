// What the program asks the window manager and the X server directly, and what it
// tells the window manager, for its top-level windows on X11: where a window
// stands and what frame it has (where Qt's own record lags behind), that a window
// offer no minimise and no maximise, and the font the manager draws captions in.
// Without X11 (the offscreen platform of the tests) the answers are "unknown",
// the requests do nothing and the font is the platform's title font. Which
// windows ask is the caller's business.
#pragma once

#include <QFont>
#include <QMargins>
#include <QPoint>
#include <QString>
#include <optional>

class QWidget;

namespace platform {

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

// From now on, each time before the window goes on the screen, asks the window
// manager to offer neither minimise nor maximise for it. Its title bar, its size
// handling and what the manager's close does stay as they are.
void offerNoMinimiseOrMaximise(QWidget& window);

// The font the window manager draws captions in, as far as it tells: openbox's
// configured title font; else the platform's title font, in bold.
QFont captionFont();

// How wide a window must be, its frame included, for its title bar to show
// `caption` whole: the caption in captionFont() and room for an icon and three
// buttons. titleBarHeight is the bar's height where the frame is known, else 0.
int widthForCaption(const QString& caption, int titleBarHeight = 0);

}  // namespace platform
