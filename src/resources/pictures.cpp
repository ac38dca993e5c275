#include "pictures.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

static void initPictureResources() { Q_INIT_RESOURCE(pictures); }

namespace resources {

namespace {

QByteArray load(const char* name) {
    initPictureResources();
    QFile file(QStringLiteral(":/pictures/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Bitmaps and the icon through Qt's own readers; the JPEG is decoded by the
// platform's libjpeg path, so only its bytes are handed out. The format is
// known: without the guess Qt loads every image plugin at start to ask it.
QImage image(const char* name, const char* format) {
    QByteArray bytes = load(name);
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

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
