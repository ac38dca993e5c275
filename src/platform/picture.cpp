#include "picture.h"

#include <QPainter>

namespace platform {

Picture::Picture(QWidget* parent) : Control<QWidget>(parent) {}
void Picture::setImage(const QImage& image) {
    image_ = image;
    shown_ = image;
    if (autoSize_) resize(image.size());
    update();
}
void Picture::setTransparent(bool on) { transparent_ = on; update(); }
void Picture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (stretch_) p.drawImage(rect(), shown_);
    else p.drawImage(0, 0, shown_);
}

}  // namespace platform
