/*
 * Keeps the image as given, derives from it the version to draw, and scales that version only when
 * a stretched paint needs it.
 */
#include "picture.h"

#include <QPainter>

namespace platform {

QImage withoutKeyColour(const QImage& image) {
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    if (out.isNull()) return out;
    // Alpha is forced to opaque here and in the comparison, so pixels match by their red, green
    // and blue alone.
    const QRgb key = out.pixel(0, out.height() - 1) | 0xff000000u;
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if ((line[x] | 0xff000000u) == key) line[x] = 0;
    }
    return out;
}

Picture::Picture(QWidget* parent) : Control<QWidget>(parent) {}

void Picture::setImage(const QImage& image) {
    image_ = image;
    prepare();
    if (autoSize_ && !image_.isNull()) resize(image_.size());
    update();
}

void Picture::setAutoSize(bool on) {
    autoSize_ = on;
    if (autoSize_ && !image_.isNull()) resize(image_.size());
}

void Picture::setStretch(bool on) {
    if (on == stretch_) return;
    stretch_ = on;
    update();
}

void Picture::setTransparent(bool on) {
    if (on == transparent_) return;
    transparent_ = on;
    prepare();
    update();
}

void Picture::prepare() {
    // The scaled copy comes from shown_, and paintEvent checks only its size. Left in place, it
    // would go on showing the previous picture.
    scaled_ = QImage();
    if (image_.isNull()) {
        shown_ = QImage();
        return;
    }
    // RGB32 has no alpha channel, so the whole image area is painted.
    if (!transparent_) {
        shown_ = image_.convertToFormat(QImage::Format_RGB32);
        return;
    }
    shown_ = withoutKeyColour(image_);
}

void Picture::paintEvent(QPaintEvent*) {
    if (shown_.isNull()) return;
    QPainter p(this);
    if (!stretch_) {
        p.drawImage(0, 0, shown_);
        return;
    }
    // Nearest pixel, as the old stretching drew: the colours stay the picture's own.
    if (scaled_.size() != size())
        scaled_ = shown_.scaled(size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    p.drawImage(0, 0, scaled_);
}

}  // namespace platform
