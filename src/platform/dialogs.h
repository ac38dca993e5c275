// The program's modal boxes behind one small interface: the plain message box,
// the default error display, the last-resort box and the input box. Tests swap
// in ScriptedDialogs so that nothing blocks on a modal loop.
#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <optional>

namespace platform {

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Plain message box: application title as caption, no icon, one OK button.
    // A carriage return in the text starts a new line.
    virtual void showMessage(const QString& text) = 0;
    // Default error display: stop icon, application title as caption, OK.
    virtual void showError(const QString& text) = 0;
    // Task-modal box with its own caption and the stop icon (last resort).
    virtual void showFatal(const QString& caption, const QString& text) = 0;
    // Input box: gives the edited text after OK, the default text after any other close.
    virtual QString inputBox(const QString& caption, const QString& prompt, const QString& defaultText) = 0;
};

// Real Qt boxes.
class QtDialogs : public Dialogs {
public:
    void showMessage(const QString& text) override;
    void showError(const QString& text) override;
    void showFatal(const QString& caption, const QString& text) override;
    QString inputBox(const QString& caption, const QString& prompt, const QString& defaultText) override;
};

// Test double: records every box and answers input boxes from a queue.
class ScriptedDialogs : public Dialogs {
public:
    struct Shown {
        enum Kind { Message, Error, Fatal, Input } kind;
        QString caption;  // for Fatal and Input
        QString text;     // the message, or the input box's prompt
        QString defaultText;
    };

    // The next input box returns this text (as after OK); nullopt means Cancel.
    void queueInput(std::optional<QString> answer) { answers_.push_back(std::move(answer)); }

    void showMessage(const QString& text) override;
    void showError(const QString& text) override;
    void showFatal(const QString& caption, const QString& text) override;
    QString inputBox(const QString& caption, const QString& prompt, const QString& defaultText) override;

    std::vector<Shown> shown;
    QStringList errors() const;    // texts of the error boxes, in order
    QStringList messages() const;  // texts of the plain message boxes, in order
    void clear() { shown.clear(); }

private:
    std::deque<std::optional<QString>> answers_;
};

// The text of the default error display: "." appended when the last character's
// code is above that of ".".
QString errorDisplayText(const QString& message);

}  // namespace platform
