// A flat colour panel; optionally a 1-pixel border with a lowered edge inside it.
// Aligned children follow its size.
#pragma once

#include "control.h"

#include <QColor>
#include <QWidget>

namespace platform {

class Panel : public Control<QWidget> {
    Q_OBJECT
public:
    explicit Panel(QWidget* parent = nullptr);

    QColor color() const { return color_; }
    void setColor(const QColor& colour);
    // A border of this width and colour, with a 1-pixel lowered edge inside it.
    void setLoweredBorder(const QColor& borderColour, int borderWidth);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QColor color_ = Qt::lightGray;
    QColor borderColour_;
    int borderWidth_ = 0;
    bool lowered_ = false;
};

}  // namespace platform
