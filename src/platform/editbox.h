// A one-line edit box in the old style: the change event fires synchronously on
// every change of the text (by the user, or by the program to a different text);
// the length limit and upper-casing bind typing and pasting only.
// Tab order, hints and what a change means are left to the form.
#pragma once

#include "control.h"

#include <QClipboard>
#include <QLineEdit>

class QMenu;

namespace platform {

class EditBox : public Control<QLineEdit> {
    Q_OBJECT
public:
    explicit EditBox(QWidget* parent = nullptr);

    NotifyEvent onChange;
    NotifyEvent onClick;  // left release after a press on the box; not for a double-click
    KeyEvent onKeyUp;

    QString text() const { return QLineEdit::text(); }
    // A different text replaces the old one and fires onChange before returning;
    // an equal text does nothing. A text longer than maxLength stays whole.
    void setText(const QString& text);

    int maxLength() const { return maxLength_; }  // 0: no limit
    void setMaxLength(int length) { maxLength_ = length; }
    bool upperCase() const { return upperCase_; }
    void setUpperCase(bool on) { upperCase_ = on; }
    bool autoSelect() const { return autoSelect_; }
    void setAutoSelect(bool on) { autoSelect_ = on; }

    int selStart() const;
    // An empty selection at that place; beyond the end means the end.
    void setSelStart(int position);
    void selectAll() { QLineEdit::selectAll(); }

    // Pastes the clipboard's first line, upper-cased and cut to the room left.
    void pasteText(QClipboard::Mode mode = QClipboard::Clipboard);
    // The standard edit menu, its Paste bound to pasteText().
    QMenu* createContextMenu();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // What of typed or pasted text goes in when `replaced` characters are replaced.
    QString fitted(const QString& input, int replaced) const;
    // Puts the user's text in place of the selection, as far as the limit allows.
    void insertUserText(const QString& input);
    void textChangedByQt();

    int maxLength_ = 0;
    bool upperCase_ = false;
    bool autoSelect_ = true;
    bool pressedHere_ = false;
    QString lastText_;  // the text the last change event was fired for
};

}  // namespace platform
