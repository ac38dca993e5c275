// What the program tells the window manager about its top-level windows, and
// what it asks of it, on X11: that a window offer no minimise and no maximise,
// and the font the manager draws captions in. Without a window manager (or off
// X11) the request does nothing and the font is the platform's title font.
// Which windows ask is the caller's business.
#pragma once

#include <QFont>
#include <QString>

class QWidget;

namespace platform {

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
