#include "linklabel.h"

#include "dispatch.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

namespace platform {

LinkLabel::LinkLabel(QWidget* parent) : Control<QWidget>(parent) {}

void LinkLabel::setCaption(const QString& c) {
    if (c == caption_) return;
    caption_ = c;
    autoSize();
    update();
}

void LinkLabel::setLink(bool on) {
    if (on)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void LinkLabel::setFontColor(const QColor& c) {
    if (c == fontColor_) return;
    fontColor_ = c;
    update();
}

void LinkLabel::setFill(const QColor& c) {
    if (c == fill_) return;
    fill_ = c;
    update();
}

void LinkLabel::setSunken(bool on) {
    if (on == sunken_) return;
    sunken_ = on;
    autoSize();
    update();
}

void LinkLabel::autoSize() {
    if (!autoSize_ || align() != Align::None || caption_.isEmpty()) return;
    const QFontMetrics metrics(font());
    // One pixel more for the copy drawn right of and below the caption.
    const int needW = metrics.horizontalAdvance(caption_) + 1;
    const int needH = metrics.height() + 1;
    const int extraW = qMax(0, needW - width()), extraH = qMax(0, needH - height());
    if (extraW == 0 && extraH == 0) return;
    setGeometry(x() - extraW / 2, y() - extraH / 2, width() + extraW, height() + extraH);
}

void LinkLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (fill_.isValid()) p.fillRect(rect(), fill_);
    p.setFont(font());
    const QRect r = rect();
    // Greyed only when the label itself is disabled (on the disabled title strip
    // it keeps its look, as the old labels did): a highlight copy one pixel down
    // and right, the caption in the shadow colour.
    if (testAttribute(Qt::WA_ForceDisabled)) {
        p.setPen(palette().color(QPalette::Light));
        p.drawText(r.translated(1, 1), Qt::AlignCenter, caption_);
        p.setPen(palette().color(QPalette::Dark));
        p.drawText(r, Qt::AlignCenter, caption_);
        return;
    }
    if (sunken_) {
        p.setPen(palette().color(QPalette::Light));
        p.drawText(r.translated(1, 1), Qt::AlignCenter, caption_);
    }
    p.setPen(fontColor_);
    p.drawText(r, Qt::AlignCenter, caption_);
}

void LinkLabel::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) pressed_ = true;
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    const bool click = pressed_ && rect().contains(e->position().toPoint());
    pressed_ = false;
    if (click) fire(onClick, this);
}

void LinkLabel::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::FontChange) {
        autoSize();
        update();
    } else if (e->type() == QEvent::EnabledChange) {
        pressed_ = false;
    }
}

}  // namespace platform
