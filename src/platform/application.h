// The application object: its title (task-bar text and caption of the program's
// boxes), the dialogs in use, the message loop and the last-resort handler.
#pragma once

#include "dialogs.h"

#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace platform {

class Form;

class Application {
public:
    static Application& instance();

    const QString& title() const { return title_; }
    void setTitle(const QString& title);

    Dialogs& dialogs();
    // Replaces the dialogs (tests pass a ScriptedDialogs); returns the previous ones.
    std::unique_ptr<Dialogs> setDialogs(std::unique_ptr<Dialogs> dialogs);

    // The main form, as the program says; a form that is destroyed stops being it.
    Form* mainForm() const { return mainForm_; }
    void setMainForm(Form* form);

    // Shows the main form (its OnShow runs before it is on screen) and handles
    // messages until the main form has closed. Returns the exit code.
    int run();
    void terminate();
    bool terminated() const { return terminated_; }

    // Runs the window creation; an error escaping it is reported by the
    // last-resort box and gives exit code 1.
    static int guarded(const std::function<int()>& body);

private:
    QString title_;
    std::unique_ptr<Dialogs> dialogs_;
    Form* mainForm_ = nullptr;
    bool terminated_ = false;
};

}  // namespace platform
