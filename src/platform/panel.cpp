#include "panel.h"

#include <QPainter>

namespace platform {

Panel::Panel(QWidget* parent) : Control<QWidget>(parent) {}
void Panel::setColor(const QColor& c) { color_ = c; update(); }
void Panel::setLoweredBorder(const QColor& c, int w) { borderColour_ = c; borderWidth_ = w; lowered_ = true; update(); }
void Panel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), color_);
}
void Panel::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    realignChildren(this);
}

}  // namespace platform
