// The main window's outline as it is stored: an old region data block of 272
// bytes (32-byte header, 15 rectangles of four little-endian 32-bit integers).
#pragma once

#include <QByteArray>
#include <QSize>

namespace resources {

QByteArray mainWindowRegionData();
// The shape bitmap's size; the window is this plus the shadow depth of 6.
inline constexpr QSize kShapeBitmapSize{759, 214};
inline constexpr int kShadowDepth = 6;

}  // namespace resources
