#include "pictures.h"

#include <QFile>

static void initPictureResources() { Q_INIT_RESOURCE(pictures); }

namespace resources {

namespace {

QByteArray load(const char* name) {
    initPictureResources();
    QFile file(QStringLiteral(":/pictures/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Bitmaps and the icon through Qt's own readers; the JPEG is decoded by the
// platform's libjpeg path, so only its bytes are handed out.
QImage image(const char* name, const char* format) { return QImage::fromData(load(name), format); }

}  // namespace

QImage rodLeftEnd() { return image("rod-left.bmp", "BMP"); }
QImage rodRightEnd() { return image("rod-right.bmp", "BMP"); }
QImage rodBody() { return image("rod-body.bmp", "BMP"); }
QByteArray bottomStripJpeg() { return load("bottom-strip.jpg"); }
QImage programIcon() { return image("icon.png", "PNG"); }
QImage glyphOpen() { return image("glyph-open.bmp", "BMP"); }
QImage glyphRename() { return image("glyph-rename.bmp", "BMP"); }
QImage glyphDelete() { return image("glyph-delete.bmp", "BMP"); }
QImage glyphClose() { return image("glyph-close.bmp", "BMP"); }

}  // namespace resources
