#include "balloonhint.h"

#include <QWidget>

namespace platform {

class BalloonHint::Window : public QWidget {};

BalloonHint::BalloonHint(QObject* parent) : QObject(parent) {}
BalloonHint::~BalloonHint() = default;
void BalloonHint::showHint(const QString&, const QPoint&) {}
void BalloonHint::hideHint() {}
QWidget* BalloonHint::window() const { return nullptr; }
BalloonHint::Placement BalloonHint::choosePlacement(const QRect&, const QPoint&, const QSize&, QRect*) {
    return Placement::AboveRight;
}
bool BalloonHint::eventFilter(QObject* watched, QEvent* event) { return QObject::eventFilter(watched, event); }

}  // namespace platform
