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

QImage image(const char* name) { return QImage::fromData(load(name)); }

}  // namespace

QImage rodLeftEnd() { return image("rod-left.bmp"); }
QImage rodRightEnd() { return image("rod-right.bmp"); }
QImage rodBody() { return image("rod-body.bmp"); }
QByteArray bottomStripJpeg() { return load("bottom-strip.jpg"); }
QImage programIcon() { return image("icon.png"); }
QImage glyphOpen() { return image("glyph-open.bmp"); }
QImage glyphRename() { return image("glyph-rename.bmp"); }
QImage glyphDelete() { return image("glyph-delete.bmp"); }
QImage glyphClose() { return image("glyph-close.bmp"); }

}  // namespace resources
