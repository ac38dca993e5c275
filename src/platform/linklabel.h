// A simple label that can act as a link: caption centred in its bounds, its own
// font and colour, transparent or filled, sunken lettering if asked. As a link it
// shows the hand pointer and clicks on left-button release; disabled it is greyed
// and inert. No hover or press effect. What a click does is the handler's business.
#pragma once

#include "control.h"

#include <QColor>
#include <QWidget>

namespace platform {

class LinkLabel : public Control<QWidget> {
    Q_OBJECT
public:
    explicit LinkLabel(QWidget* parent = nullptr);

    NotifyEvent onClick;

    const QString& caption() const { return caption_; }
    void setCaption(const QString& caption);  // repaints only when it changes
    void setLink(bool on);                    // hand pointer
    void setFontColor(const QColor& colour);
    void setFill(const QColor& colour);  // opaque background; default transparent
    void setSunken(bool on);             // highlight copy one pixel right and down
    // Never clips the caption: an unaligned label too small for it grows around
    // its own centre. Runs on every change of caption, font or lettering, unless
    // the label keeps its size (setAutoSize(false)).
    void autoSize();
    void setAutoSize(bool on) { autoSize_ = on; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString caption_;
    QColor fontColor_ = Qt::black;
    QColor fill_;
    bool sunken_ = false;
    bool pressed_ = false;
    bool autoSize_ = true;
};

}  // namespace platform
