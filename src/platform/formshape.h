// The shaped window component: a frameless form of fixed size whose outline
// comes from stored rectangles, dragged by whatever part of it is not covered by
// an enabled control (the window system's move, or a manual one without a
// window manager).
#pragma once

#include <QObject>
#include <QRect>
#include <QSize>
#include <vector>

class QWidget;

namespace platform {

class FormShape : public QObject {
    Q_OBJECT
public:
    // Applies the fixed size and the outline at once; keeps them on every resize.
    FormShape(QWidget* form, QSize fixedSize, std::vector<QRect> outline);

    // The rectangles of an old region data block (32-byte header, 16-byte rectangles).
    static std::vector<QRect> rectanglesFromRegionData(const QByteArray& data);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* form_;
    QSize size_;
    std::vector<QRect> outline_;
    bool manualMove_ = false;
    QPoint grabOffset_;
};

}  // namespace platform
