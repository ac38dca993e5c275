// A picture control: shows a bitmap or decoded JPEG at its size (Stretch) or at
// the picture's own size; Transparent leaves out every pixel of the lower-left
// pixel's colour.
#pragma once

#include "control.h"

#include <QImage>
#include <QWidget>

namespace platform {

class Picture : public Control<QWidget> {
    Q_OBJECT
public:
    explicit Picture(QWidget* parent = nullptr);

    void setImage(const QImage& image);  // with autoSize the control takes the image's size
    const QImage& image() const { return image_; }
    void setAutoSize(bool on) { autoSize_ = on; }
    void setStretch(bool on) { stretch_ = on; update(); }
    void setTransparent(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_, shown_;
    bool autoSize_ = false, stretch_ = false, transparent_ = false;
};

// Decodes a JPEG with libjpeg's default decompression settings into 24-bit colour.
// Throws platform::Exception on a broken file.
QImage decodeJpeg(const QByteArray& data);

}  // namespace platform
