/*
 * Paints a flat colour and, after setLoweredBorder, a border of nested one-pixel outlines with a
 * sunken edge inside it. A resize is passed on to the children through realignChildren.
 */
#include "panel.h"

#include <QPainter>

namespace platform {

Panel::Panel(QWidget* parent) : Control<QWidget>(parent) {}

void Panel::setColor(const QColor& c) {
    if (c == color_) return;
    color_ = c;
    update();
}

void Panel::setLoweredBorder(const QColor& c, int w) {
    borderColour_ = c;
    borderWidth_ = qMax(0, w);
    lowered_ = true;
    update();
}

void Panel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), color_);
    if (!lowered_) return;
    QRect r = rect();
    // Each pass draws one outline and shrinks r by a pixel on every side: width 3 on a 100x50
    // panel leaves 94x44 for the sunken edge. A panel too small for its border ends the loop
    // early.
    for (int i = 0; i < borderWidth_ && r.width() > 0 && r.height() > 0; ++i) {
        p.setPen(borderColour_);
        p.drawRect(r.adjusted(0, 0, -1, -1));
        r.adjust(1, 1, -1, -1);
    }
    if (r.width() <= 0 || r.height() <= 0) return;
    // As the old sunken edge: the top and left lines stop one pixel short, so the
    // far corners are highlight.
    p.setPen(palette().color(QPalette::Dark));
    p.drawLine(r.left(), r.top(), r.right() - 1, r.top());
    p.drawLine(r.left(), r.top(), r.left(), r.bottom() - 1);
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    p.drawLine(r.right(), r.top(), r.right(), r.bottom());
}

void Panel::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    realignChildren(this);
}

}  // namespace platform
