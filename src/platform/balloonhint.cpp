#include "balloonhint.h"

#include "fonts.h"

#include <QApplication>
#include <QBitmap>
#include <QCursor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <vector>

namespace platform {

namespace {

constexpr int kNoseLength = 12;  // from the balloon's edge to the tip
constexpr int kNoseBase = 12;    // width where the nose meets the balloon
constexpr int kRadius = 6;
constexpr int kPadX = 6, kPadY = 4;
constexpr int kHideAfterMs = 10000;  // as Qt's own tool tips
const QRgb kFill = qRgb(255, 255, 225);
const QRgb kShadow = qRgb(128, 128, 128);
const QRgb kBorder = qRgb(0, 0, 0);
const QColor kTextColour(0, 0, 0);

using Placement = BalloonHint::Placement;

bool above(Placement p) { return p == Placement::AboveRight || p == Placement::AboveLeft; }
bool rightward(Placement p) { return p == Placement::AboveRight || p == Placement::BelowRight; }

// The balloon's body (without nose and shadow) inside a window of this size.
QRect bodyRect(Placement p, QSize window) {
    const int w = window.width() - BalloonHint::kShadowDepth;
    const int h = window.height() - BalloonHint::kShadowDepth - kNoseLength;
    return QRect(0, above(p) ? 0 : kNoseLength, w, h);
}

// Where in the window the nose's tip lies: the nose grows out of the body's
// corner nearest the pointer, its straight side going on from the body's side.
QPoint tipIn(Placement p, QSize window) {
    const QRect body = bodyRect(p, window);
    const int x = rightward(p) ? body.left() : body.right();
    return QPoint(x, above(p) ? body.bottom() + kNoseLength : 0);
}

// The tip stops one pixel short of the pointer: a balloon under the pointer would
// take the mouse from the control and so end its own hint.
QPoint windowOriginFor(Placement p, QPoint pointer, QSize window) {
    return pointer - tipIn(p, window) + QPoint(0, above(p) ? -1 : 1);
}

// The balloon's shape, pixel by pixel: the rounded body and the nose.
std::vector<char> shapeOf(Placement p, QSize window) {
    std::vector<char> shape(static_cast<size_t>(window.width() * window.height()), 0);
    const auto set = [&](int x, int y) {
        if (x >= 0 && y >= 0 && x < window.width() && y < window.height())
            shape[static_cast<size_t>(y * window.width() + x)] = 1;
    };
    const QRect body = bodyRect(p, window);
    const QPoint tip = tipIn(p, window);
    // The corner the nose grows out of stays square.
    const QPoint noseCorner(tip.x(), above(p) ? body.bottom() : body.top());
    for (int y = body.top(); y <= body.bottom(); ++y)
        for (int x = body.left(); x <= body.right(); ++x) {
            const int cx = qBound(body.left() + kRadius, x, body.right() - kRadius);
            const int cy = qBound(body.top() + kRadius, y, body.bottom() - kRadius);
            const int dx = x - cx, dy = y - cy;
            const bool nearNose = qAbs(x - noseCorner.x()) <= kRadius && qAbs(y - noseCorner.y()) <= kRadius;
            if (nearNose || dx * dx + dy * dy <= kRadius * kRadius + kRadius) set(x, y);
        }
    const int baseY = above(p) ? body.bottom() : body.top();
    const int step = above(p) ? 1 : -1;
    const int direction = rightward(p) ? 1 : -1;
    // One straight side from the tip up to the body, the other slanting back to the base.
    for (int i = 0; i <= kNoseLength; ++i) {
        const int y = baseY + i * step;
        const int span = kNoseBase * (kNoseLength - i) / kNoseLength;
        for (int k = 0; k <= span; ++k) set(tip.x() + k * direction, y);
    }
    return shape;
}

}  // namespace

class BalloonHint::Window : public QWidget {
public:
    Window()
        : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput |
                               Qt::WindowDoesNotAcceptFocus) {
        setObjectName(QStringLiteral("BalloonHintWindow"));
        setAttribute(Qt::WA_ShowWithoutActivating);
        setFocusPolicy(Qt::NoFocus);
    }

    // Draws the balloon for this text, wrapped at wrap, in the given placement.
    void prepare(const QString& text, int wrap, Placement placement) {
        text_ = text;
        const QFont font = programFont();
        const QFontMetrics metrics(font);
        const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
        const QRect textRect = metrics.boundingRect(QRect(0, 0, wrap, 1 << 20), flags, text);
        const QSize window = sizeFor(text, wrap);
        picture_ = QImage(window, QImage::Format_ARGB32);
        picture_.fill(Qt::transparent);
        const std::vector<char> shape = shapeOf(placement, window);
        const auto inside = [&](int x, int y) {
            return x >= 0 && y >= 0 && x < window.width() && y < window.height() &&
                   shape[static_cast<size_t>(y * window.width() + x)];
        };
        for (int y = 0; y < window.height(); ++y)
            for (int x = 0; x < window.width(); ++x) {
                if (inside(x, y)) {
                    const bool edge =
                        !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
                    picture_.setPixel(x, y, edge ? kBorder : kFill);
                } else if (inside(x - kShadowDepth, y - kShadowDepth)) {
                    picture_.setPixel(x, y, kShadow);
                }
            }
        QPainter painter(&picture_);
        painter.setFont(font);
        painter.setPen(kTextColour);
        const QRect body = bodyRect(placement, window);
        painter.drawText(
            QRect(body.left() + kPadX, body.top() + kPadY, qMax(wrap, textRect.width()), textRect.height()),
            flags, text);
        painter.end();
        setMask(QBitmap::fromImage(picture_.createAlphaMask()));
        resize(window);
        update();
    }

    // The window's size for this text: body, nose and shadow.
    static QSize sizeFor(const QString& text, int wrap) {
        const QFontMetrics metrics(programFont());
        const QRect textRect = metrics.boundingRect(QRect(0, 0, wrap, 1 << 20),
                                                    Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
        const int w = qMax(textRect.width() + 2 * kPadX, kNoseBase + 2 * kRadius + 2);
        const int h = qMax(textRect.height() + 2 * kPadY, 2 * kRadius + 2);
        return QSize(w + kShadowDepth, h + kNoseLength + kShadowDepth);
    }

    const QString& text() const { return text_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(0, 0, picture_);
    }

private:
    QString text_;
    QImage picture_;
};

BalloonHint::BalloonHint(QObject* parent) : QObject(parent) {
    hideTimer_.setSingleShot(true);
    connect(&hideTimer_, &QTimer::timeout, this, &BalloonHint::hideHint);
    if (qApp) qApp->installEventFilter(this);
}

BalloonHint::~BalloonHint() {
    if (qApp) qApp->removeEventFilter(this);
    delete window_.data();
}

QRect BalloonHint::targetRect() const {
    return target_ ? QRect(target_->mapToGlobal(QPoint(0, 0)), target_->size()) : QRect();
}

QWidget* BalloonHint::window() const { return window_.data(); }

QString BalloonHint::text() const { return window_ && window_->isVisible() ? window_->text() : QString(); }

BalloonHint::Placement BalloonHint::choosePlacement(const QRect& screen, const QPoint& pointer,
                                                    const QSize& balloon, QRect* where) {
    Placement chosen = Placement::AboveLeft;
    QRect rect;
    for (Placement p :
         {Placement::AboveRight, Placement::BelowLeft, Placement::BelowRight, Placement::AboveLeft}) {
        chosen = p;
        rect = QRect(windowOriginFor(p, pointer, balloon), balloon);
        if (screen.contains(rect)) break;
    }
    if (where) *where = rect;
    return chosen;
}

void BalloonHint::showHint(const QString& text, const QPoint& globalPos) {
    if (text.isEmpty()) {
        hideHint();
        return;
    }
    QScreen* screen = QGuiApplication::screenAt(globalPos);
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const int wrap = wrapWidth(screen->geometry());
    const QSize size = Window::sizeFor(text, wrap);
    QRect where;
    const Placement placement = choosePlacement(screen->availableGeometry(), globalPos, size, &where);
    if (!window_) window_ = new Window;
    window_->prepare(text, wrap, placement);
    window_->move(where.topLeft());
    window_->show();
    hideTimer_.start(kHideAfterMs);
}

void BalloonHint::hideHint() {
    hideTimer_.stop();
    target_ = nullptr;
    if (window_) window_->hide();
}

bool BalloonHint::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* widget = qobject_cast<QWidget*>(watched);
        // A control without a hint lets the event go on to its parent, as Qt does.
        if (!widget || widget->toolTip().isEmpty()) return false;
        showHint(widget->toolTip(), static_cast<QHelpEvent*>(event)->globalPos());
        target_ = widget;
        return true;  // Qt's own tool tip never shows for it
    }
    if (!window_ || !window_->isVisible()) return false;
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::WindowDeactivate:
        case QEvent::FocusOut:
            hideHint();
            break;
        case QEvent::Leave:
            // The balloon itself coming up under the pointer is no leaving.
            if (watched == target_ && !targetRect().contains(QCursor::pos())) hideHint();
            break;
        case QEvent::Hide:
        case QEvent::EnabledChange:
            if (watched == target_) hideHint();
            break;
        case QEvent::MouseMove:
            if (target_ &&
                !targetRect().contains(static_cast<QMouseEvent*>(event)->globalPosition().toPoint()))
                hideHint();
            break;
        default:
            break;
    }
    return false;
}

}  // namespace platform
