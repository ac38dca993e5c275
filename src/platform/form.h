// A top-level window in the old style: OnCreate/OnShow/OnClose, outer bounds as
// left/top/width/height, the close path of the main form, and the modal showing
// with its modal result. The window's controls are the derived class's business.
#pragma once

#include "control.h"

#include <QWidget>

class QEventLoop;

namespace platform {

enum class CloseAction { None, Hide, Free, Minimize };

using CloseEvent = std::function<void(QObject* sender, CloseAction& action)>;

// Modal results of the old platform.
enum ModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrNo = 7 };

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

    // Makes the form visible: native windows first, then OnShow (errors shown by the
    // default error display), then the window goes on the screen.
    void showForm();

    // The close path: OnClose runs; when it fails the error is shown and the form
    // stays open. Closing the main form ends the application; closing a modal form
    // ends its showing with result mrCancel.
    void closeForm();

    // Modal showing: runs the message loop until the modal result is non-zero,
    // then hides the form and returns the result.
    int showModal();
    int modalResult() const { return modalResult_; }
    void setModalResult(int result) { modalResult_ = result; }
    bool showingModal() const { return modalLoop_ != nullptr; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Called before the first showing of a modal form; default: centred on the main form.
    virtual void placeForFirstShowing();

private:
    bool runClose();

    QString caption_;
    int modalResult_ = mrNone;
    QEventLoop* modalLoop_ = nullptr;
    bool shownModalBefore_ = false;
    bool closing_ = false;
};

}  // namespace platform
