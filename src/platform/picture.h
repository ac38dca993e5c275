// A picture control: shows a bitmap or decoded JPEG at its own size from the
// top-left corner, or scaled to the control (Stretch); Transparent leaves out
// every pixel of the lower-left pixel's colour so the parent shows through.
// Where the pictures come from is the caller's business.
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
    void setAutoSize(bool on);
    void setStretch(bool on);
    void setTransparent(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void prepare();

    QImage image_;
    QImage shown_;   // image_ with the transparent colour left out, or opaque
    QImage scaled_;  // shown_ at the control's size, made when first painted at it
    bool autoSize_ = false, stretch_ = false, transparent_ = false;
};

// The image in 32-bit colour with every pixel of its lower-left pixel's colour
// made transparent: the old pictures' and glyphs' transparency rule.
QImage withoutKeyColour(const QImage& image);

// Decodes a JPEG with libjpeg's default decompression settings into 24-bit colour
// (QImage::Format_RGB888). Throws platform::Exception on a broken file.
QImage decodeJpeg(const QByteArray& data);

}  // namespace platform
