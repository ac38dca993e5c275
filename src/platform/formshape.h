// The shaped window component: makes a form frameless, of fixed size, with an
// outline from stored rectangles, in force from creation. A left press that
// reaches the form itself, where no enabled control lies directly on the form,
// drags it once the pointer moves with the button held (the window system's
// move, or a manual one without a window manager); a click alone moves nothing.
// What lies on the form is the window description's business.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <vector>

class QMouseEvent;
class QWidget;

namespace platform {

class FormShape : public QObject {
    Q_OBJECT
public:
    // Applies the fixed size and the outline at once; keeps them on every resize.
    FormShape(QWidget* form, QSize fixedSize, std::vector<QRect> outline);
    ~FormShape() override;

    // The rectangles of an old region data block (32-byte header, 16-byte
    // rectangles, right and bottom exclusive), as inclusive QRects.
    static std::vector<QRect> rectanglesFromRegionData(const QByteArray& data);

    const QRegion& outline() const { return region_; }
    // True while a manual move (no window manager) follows the mouse.
    bool movingByHand() const { return manualMove_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply();
    bool startsDrag(const QMouseEvent* press) const;
    void startMove(const QMouseEvent* move);
    void placeNatively(QPoint topLeft);

    QPointer<QWidget> form_;
    QSize size_;
    QRegion region_;
    bool pressed_ = false;  // a press that drags once the pointer moves
    QPoint pressAt_;
    bool manualMove_ = false;
    QPoint grabOffset_;
};

}  // namespace platform
