// Balloon hints for the whole application: a rounded window with a nose towards
// the pointer and a solid 6-pixel shadow, text wrapped at a quarter of the screen
// width, placed above-right, else below-left, below-right, above-left. It shows
// the tool tip of the control under the resting pointer.
#pragma once

#include <QObject>
#include <QPoint>
#include <QString>

class QWidget;
class QScreen;

namespace platform {

class BalloonHint : public QObject {
    Q_OBJECT
public:
    explicit BalloonHint(QObject* parent = nullptr);
    ~BalloonHint() override;

    // Shows the balloon for the pointer at globalPos (also used by tests).
    void showHint(const QString& text, const QPoint& globalPos);
    void hideHint();
    QWidget* window() const;  // the balloon window, or null

    enum class Placement { AboveRight, BelowLeft, BelowRight, AboveLeft };
    // The first placement that fits within the screen area (the last tried when none fits).
    static Placement choosePlacement(const QRect& screen, const QPoint& pointer, const QSize& balloon,
                                     QRect* where = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Window;
    Window* window_ = nullptr;
};

}  // namespace platform
