#include "formshape.h"

#include <xcb/xcb.h>
#include <QGuiApplication>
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

// The pointer has moved with the left button held since the press at pressAt_.
void FormShape::startMove(const QMouseEvent* move) {
    const QPoint pointer = move->globalPosition().toPoint();
    // Qt can hold a stale position for a window placed before the window manager
    // mapped it; the move it asks the manager for would then jump. The event
    // itself tells where the window really is.
    const QPoint origin = pointer - move->position().toPoint();
    if (form_->mapToGlobal(QPoint(0, 0)) != origin) form_->move(origin);
    grabOffset_ = pressAt_ - origin;
    // The window manager's move starts where the pointer is now and takes the
    // window along from where it stands: the way gone since the press is made up
    // first. Not through Qt, which names the start from its own record of the
    // window and would shift it by as much.
    placeNatively(pointer - grabOffset_);
    if (QWindow* window = form_->windowHandle(); window && window->startSystemMove()) return;
    manualMove_ = true;
    form_->move(pointer - grabOffset_);
}

// Asks the X server (or the window manager) to put the window at `topLeft`
// without going through Qt, whose record follows when the server tells it.
void FormShape::placeNatively(QPoint topLeft) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection() || !form_->windowHandle()) return;
    const quint32 values[] = {static_cast<quint32>(topLeft.x()), static_cast<quint32>(topLeft.y())};
    xcb_configure_window(x11->connection(), static_cast<xcb_window_t>(form_->winId()),
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
    xcb_flush(x11->connection());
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
            // Nothing moves yet: a click alone (a tap, a press and release in place) is no drag.
            pressed_ = true;
            pressAt_ = press->globalPosition().toPoint();
            return true;
        }
        case QEvent::MouseMove: {
            auto* move = static_cast<QMouseEvent*>(event);
            if (!manualMove_ && !pressed_) break;
            if (!(move->buttons() & Qt::LeftButton)) {
                manualMove_ = pressed_ = false;
                break;
            }
            if (manualMove_) {
                form_->move(move->globalPosition().toPoint() - grabOffset_);
            } else if (move->globalPosition().toPoint() != pressAt_) {
                pressed_ = false;
                startMove(move);
            }
            return true;
        }
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton || (!manualMove_ && !pressed_))
                break;
            manualMove_ = pressed_ = false;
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
