// A top-level window in the old style: OnCreate/OnShow/OnClose, outer bounds as
// left/top/width/height, the close path of the main form, and the modal showing
// with its modal result and dialog keys. The window's controls are the derived
// class's business.
#pragma once

#include "control.h"

#include <QPointer>
#include <QSize>
#include <QWidget>
#include <optional>

namespace platform {

class BitButton;

enum class CloseAction { None, Hide, Free, Minimize };

using CloseEvent = std::function<void(QObject* sender, CloseAction& action)>;

// Modal results of the old platform.
enum ModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrNo = 7 };

// Where a modal form goes on its first showing.
enum class FormPosition { Designed, MainFormCenter };

class Form : public Control<QWidget> {
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr);
    ~Form() override;

    NotifyEvent onCreate;
    NotifyEvent onShow;
    CloseEvent onClose;

    // The old form's caption; the window system shows the application title instead
    // for the main form.
    void setCaption(const QString& caption) { caption_ = caption; }
    const QString& caption() const { return caption_; }

    FormPosition position() const { return position_; }
    void setPosition(FormPosition position) { position_ = position; }

    // The outer top-left corner on the screen. Asked of the window system while the
    // window is on the screen: under a window manager Qt's own record can lag behind.
    int left() const { return screenPosition().x(); }
    int top() const { return screenPosition().y(); }
    QPoint screenPosition() const;
    // The window manager's frame around the window: none where there is none.
    QMargins frame() const;

    // The size of the window with its frame; the client area is what the window
    // system's frame leaves of it (all of it where there is no frame).
    void setOuterSize(int width, int height);

    // Makes the form visible: native windows first, then OnShow (errors shown by the
    // default error display), then the window goes on the screen.
    void showForm();

    // The close path: OnClose runs; when it fails the error is shown and the form
    // stays open. Closing the main form ends the application; closing a modal form
    // ends its showing with result mrCancel.
    void closeForm();

    // Modal showing: the other windows take no input; messages are handled one
    // after another until one leaves the modal result non-zero (or the application
    // ends: mrCancel); then the form is hidden and the result returned.
    int showModal();
    int modalResult() const { return modalResult_; }
    void setModalResult(int result) { modalResult_ = result; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool runClose();
    // Size and place of the first modal showing, before the window is mapped.
    void prepareFirstShowing();
    std::optional<QPoint> firstShowingPlace() const;  // none: where it was designed
    void placeForFirstShowing();
    // Gives the client area what the frame leaves of the outer size, once the frame is known.
    void fitToOuterSize();
    QWidget* firstInTabOrder() const;
    QWidget* focusedControl() const;
    // The button a key press clicks: Enter the focused button, Esc the Cancel
    // button, a character the button whose caption marks it.
    BitButton* dialogKeyButton(const QKeyEvent* key) const;
    BitButton* acceleratorButton(QChar character) const;

    QString caption_;
    FormPosition position_ = FormPosition::Designed;
    QSize outerSize_;
    bool outerFitted_ = false;
    bool placeWhenFitted_ = false;  // the first showing's place, again once the frame is known
    int modalResult_ = mrNone;
    bool inModal_ = false;
    bool shownModalBefore_ = false;
    QPointer<QWidget> lastFocus_;
    bool closing_ = false;
};

}  // namespace platform
