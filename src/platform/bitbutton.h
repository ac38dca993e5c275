// A push button with a glyph left of its caption (the lower-left pixel's colour
// transparent; of two images side by side the first is the normal one, the
// second the disabled one), a modal result and the Cancel flag. A click first
// gives the form the button's modal result, then runs onClick. What ends the
// showing is the form's business.
#pragma once

#include "control.h"

#include <QImage>
#include <QPushButton>

namespace platform {

class BitButton : public Control<QPushButton> {
    Q_OBJECT
public:
    explicit BitButton(QWidget* parent = nullptr);

    NotifyEvent onClick;

    void setGlyph(const QImage& glyph, int images = 1);
    const QImage& glyph() const { return normal_; }  // the normal image, transparency applied
    int modalResultValue() const { return modalResult_; }
    void setModalResultValue(int result) { modalResult_ = result; }
    bool cancel() const { return cancel_; }
    void setCancel(bool on) { cancel_ = on; }

    // What a click does, also for a click made by the program (Esc, accelerators).
    void click();

    // Glyph and caption side by side with this many pixels between, the pair centred.
    static constexpr int kSpacing = 4;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int modalResult_ = 0;
    bool cancel_ = false;
    QImage normal_, disabled_;
};

}  // namespace platform
