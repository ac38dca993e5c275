// The main window's decoration pictures, the lists dialog's glyphs and the
// program's icon, as built into the program (files under pictures/, made by
// tools/make_pictures.cpp).
#pragma once

#include <QByteArray>
#include <QImage>

namespace resources {

QImage rodLeftEnd();           // the left corners: 20 x 20, 24 bits
QImage rodRightEnd();          // the right corners: the mirror image
QImage rodBody();              // the top strip: 126 x 10, 24 bits
QByteArray bottomStripJpeg();  // the bottom strip: 250 x 15 baseline JPEG
QImage programIcon();          // 32 x 32, 16 colours, with transparency
QImage glyphOpen();            // 16 x 16, one image
QImage glyphRename();          // 16 x 16, one image
QImage glyphDelete();          // 36 x 18, two images
QImage glyphClose();           // 36 x 18, two images

}  // namespace resources
