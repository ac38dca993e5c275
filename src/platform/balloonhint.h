// Balloon hints for the whole application: a rounded window with a nose towards
// the pointer and a solid 6-pixel shadow, text wrapped at a quarter of the screen
// width, placed above-right, else below-left, below-right, above-left. It shows
// the tool tip of the control under the resting pointer in place of Qt's own tool
// tip; which controls have hints is theirs to say.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTimer>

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
    QString text() const;     // the text shown, or empty when hidden

    enum class Placement { AboveRight, BelowLeft, BelowRight, AboveLeft };
    // The first placement that fits within the screen area (the last tried when
    // none fits); where gets the balloon window's rectangle for it, the nose's
    // tip next to the pointer.
    static Placement choosePlacement(const QRect& screen, const QPoint& pointer, const QSize& balloon,
                                     QRect* where = nullptr);
    // The width at which the text wraps: a quarter of the screen's width.
    static int wrapWidth(const QRect& screenGeometry) { return screenGeometry.width() / 4; }

    static constexpr int kShadowDepth = 6;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QRect targetRect() const;  // the hinted control in screen coordinates

    class Window;
    QPointer<Window> window_;
    QPointer<QWidget> target_;  // the control whose hint shows
    QTimer hideTimer_;
};

}  // namespace platform
