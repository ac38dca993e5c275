#include "formshape.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>
#include <QtEndian>

namespace platform {

FormShape::FormShape(QWidget* form, QSize fixedSize, std::vector<QRect> outline)
    : form_(form), size_(fixedSize) {
    for (const QRect& r : outline) region_ += r;
    form_->setWindowFlag(Qt::FramelessWindowHint);
    apply();
    form_->installEventFilter(this);
}

FormShape::~FormShape() {
    if (form_) form_->removeEventFilter(this);
}

void FormShape::apply() {
    // A fixed size also undoes at once any other size the program asks for.
    form_->setFixedSize(size_);
    form_->setMask(region_);
}

std::vector<QRect> FormShape::rectanglesFromRegionData(const QByteArray& data) {
    std::vector<QRect> out;
    if (data.size() < 32) return out;
    const auto* p = reinterpret_cast<const uchar*>(data.constData());
    const qint32 header = qFromLittleEndian<qint32>(p);
    const qint32 count = qFromLittleEndian<qint32>(p + 8);
    if (header < 32) return out;
    for (qint32 i = 0; i < count && header + (i + 1) * 16 <= data.size(); ++i) {
        const uchar* r = p + header + i * 16;
        const qint32 l = qFromLittleEndian<qint32>(r), t = qFromLittleEndian<qint32>(r + 4);
        const qint32 rr = qFromLittleEndian<qint32>(r + 8), b = qFromLittleEndian<qint32>(r + 12);
        if (rr > l && b > t) out.emplace_back(QPoint(l, t), QPoint(rr - 1, b - 1));
    }
    return out;
}

// As the old caption hit test: the point drags unless an enabled, visible control
// lying directly on the form covers it (controls on panels count as their panel).
bool FormShape::startsDrag(const QMouseEvent* press) const {
    QWidget* hit = form_->childAt(press->position().toPoint());
    while (hit && hit->parentWidget() != form_) hit = hit->parentWidget();
    return !hit || !hit->isEnabled() || !hit->isVisible();
}

bool FormShape::eventFilter(QObject* watched, QEvent* event) {
    if (watched != form_) return QObject::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::Resize:
            if (!form_->isMinimized() && form_->size() != size_) apply();
            break;
        case QEvent::MouseButtonPress: {
            auto* press = static_cast<QMouseEvent*>(event);
            if (press->button() != Qt::LeftButton || !startsDrag(press)) break;
            // Qt can hold a stale position for a window placed before the window manager
            // mapped it; the move it asks the manager for would then jump. The press
            // itself tells where the window really is.
            const QPoint origin = press->globalPosition().toPoint() - press->position().toPoint();
            if (form_->mapToGlobal(QPoint(0, 0)) != origin) form_->move(origin);
            if (QWindow* window = form_->windowHandle(); window && window->startSystemMove()) return true;
            manualMove_ = true;
            grabOffset_ = press->globalPosition().toPoint() - form_->pos();
            return true;
        }
        case QEvent::MouseMove:
            if (!manualMove_) break;
            if (!(static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton)) {
                manualMove_ = false;
                break;
            }
            form_->move(static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - grabOffset_);
            return true;
        case QEvent::MouseButtonRelease:
            if (!manualMove_ || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) break;
            manualMove_ = false;
            return true;
        case QEvent::MouseButtonDblClick:
            // No maximise box: a double click on the drag strip does nothing.
            if (startsDrag(static_cast<QMouseEvent*>(event))) return true;
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace platform
