#include "form.h"

#include "application.h"
#include "dispatch.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>

namespace platform {

Form::Form(QWidget* parent) : Control<QWidget>(parent, Qt::Window) {
    auto& app = Application::instance();
    if (!app.mainForm()) app.setMainForm(this);
}

Form::~Form() {
    auto& app = Application::instance();
    if (app.mainForm() == this) app.setMainForm(nullptr);
}

void Form::showForm() {
    winId();  // the native windows exist before OnShow, as the old platform had them
    fire(onShow, this);
    show();
}

bool Form::runClose() {
    CloseAction action = Application::instance().mainForm() == this ? CloseAction::Free
                                                                     : CloseAction::Hide;
    return fire(onClose, this, action);
}

void Form::closeForm() {
    if (closing_) return;
    closing_ = true;
    const bool ok = runClose();
    closing_ = false;
    if (!ok) return;
    if (showingModal()) {
        modalResult_ = mrCancel;
        return;
    }
    auto& app = Application::instance();
    if (app.mainForm() == this) {
        app.terminate();
    } else {
        hide();
    }
}

void Form::closeEvent(QCloseEvent* event) {
    // The window system's close request takes the same road as the program's close.
    event->ignore();
    closeForm();
}

void Form::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    realignChildren(this);
}

void Form::placeForFirstShowing() {
    Form* main = Application::instance().mainForm();
    if (!main || main == this) return;
    const QRect m = main->frameGeometry();
    const QSize own = frameGeometry().size();
    int l = m.x() + (m.width() - own.width()) / 2;
    int t = m.y() + (m.height() - own.height()) / 2;
    move(l < 0 ? 0 : l, t < 0 ? 0 : t);
}

int Form::showModal() {
    if (!shownModalBefore_) {
        placeForFirstShowing();
        shownModalBefore_ = true;
    }
    modalResult_ = mrNone;
    setWindowModality(Qt::ApplicationModal);
    showForm();
    QEventLoop loop;
    modalLoop_ = &loop;
    while (modalResult_ == mrNone) {
        if (Application::instance().terminated()) {
            modalResult_ = mrCancel;
            break;
        }
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    }
    modalLoop_ = nullptr;
    hide();
    return modalResult_;
}

}  // namespace platform
