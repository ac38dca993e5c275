/*
 * Holds the program-wide state: one Application with its title, main form and replaceable message
 * dialogs. run shows the main form and then enters Qt's event loop, while guarded wraps a body of
 * code and turns an escaping standard exception into a fatal message and exit code 1.
 */
#include "application.h"

#include "errors.h"
#include "form.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>

namespace platform {

Application& Application::instance() {
    static Application app;
    return app;
}

void Application::setTitle(const QString& title) {
    title_ = title;
    // The task-bar button shows the application title, not the main form's caption.
    if (mainForm_) mainForm_->setWindowTitle(title_);
}

Dialogs& Application::dialogs() {
    // The Qt dialogs are made only on first use, so a set put in earlier through setDialogs is
    // used instead.
    if (!dialogs_) dialogs_ = std::make_unique<QtDialogs>();
    return *dialogs_;
}

std::unique_ptr<Dialogs> Application::setDialogs(std::unique_ptr<Dialogs> dialogs) {
    // After the swap the parameter holds the previous dialogs, possibly null, and the caller
    // becomes their owner.
    std::swap(dialogs_, dialogs);
    return dialogs;
}

void Application::setMainForm(Form* form) {
    mainForm_ = form;
    if (mainForm_) mainForm_->setWindowTitle(title_);
}

int Application::run() {
    terminated_ = false;
    if (!mainForm_) return 0;
    mainForm_->showForm();
    // Showing the form can already call terminate. QCoreApplication::exit does nothing before the
    // loop runs, so without this flag the program would go on into exec.
    if (terminated_) return 0;
    return QApplication::exec();
}

void Application::terminate() {
    terminated_ = true;
    QCoreApplication::exit(0);
}

int Application::guarded(const std::function<int()>& body) {
    try {
        return body();
    } catch (const std::exception& error) {
        const auto* own = dynamic_cast<const Exception*>(&error);
        const QString className = own ? QString::fromLatin1(own->className()) : QStringLiteral("Exception");
        const QString message = messageOf(error);
        const QString module = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        // There is no code address to give; the error object's address stands in for it.
        const QString address =
            QStringLiteral("%1").arg(reinterpret_cast<quintptr>(&error), 8, 16, QLatin1Char('0')).toUpper();
        // All four texts go in by one arg call, so a "%1" inside the message is not taken for a
        // place marker.
        QString text =
            QStringLiteral("Exception %1 in module %2 at %3.\n%4").arg(className, module, address, message);
        if (!message.endsWith(QLatin1Char('.'))) text += QLatin1Char('.');
        instance().dialogs().showFatal(QStringLiteral("Application Error"), text);
        return 1;
    }
}

}  // namespace platform
