// A flat colour panel; optionally a border with a 1-pixel lowered edge inside it
// (shadow colour top and left, highlight bottom and right, from the palette's
// Dark and Light roles). Aligned children follow its size; what they are is the
// window description's business.
#pragma once

#include "control.h"

#include <QColor>
#include <QWidget>

namespace platform {

class Panel : public Control<QWidget> {
    Q_OBJECT
public:
    explicit Panel(QWidget* parent = nullptr);

    QColor color() const { return color_; }
    void setColor(const QColor& colour);
    // A border of this width and colour, with a 1-pixel lowered edge inside it.
    void setLoweredBorder(const QColor& borderColour, int borderWidth);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QColor color_ = Qt::lightGray;
    QColor borderColour_;
    int borderWidth_ = 0;
    bool lowered_ = false;
};

}  // namespace platform
