#include "linklabel.h"

#include "dispatch.h"

#include <QMouseEvent>
#include <QPainter>

namespace platform {

LinkLabel::LinkLabel(QWidget* parent) : Control<QWidget>(parent) {}
void LinkLabel::setCaption(const QString& c) { if (c != caption_) { caption_ = c; update(); } }
void LinkLabel::setLink(bool on) { setCursor(on ? Qt::PointingHandCursor : Qt::ArrowCursor); }
void LinkLabel::setFontColor(const QColor& c) { fontColor_ = c; update(); }
void LinkLabel::setFill(const QColor& c) { fill_ = c; update(); }
void LinkLabel::setSunken(bool on) { sunken_ = on; update(); }
void LinkLabel::autoSize() {}
void LinkLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (fill_.isValid()) p.fillRect(rect(), fill_);
    p.setPen(fontColor_);
    p.drawText(rect(), Qt::AlignCenter, caption_);
}
void LinkLabel::mousePressEvent(QMouseEvent* e) { pressed_ = e->button() == Qt::LeftButton; }
void LinkLabel::mouseReleaseEvent(QMouseEvent* e) {
    if (pressed_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) fire(onClick, this);
    pressed_ = false;
}
void LinkLabel::changeEvent(QEvent* e) { QWidget::changeEvent(e); }

}  // namespace platform
