// A one-line edit box in the old style: the change event fires synchronously on
// every change of the text (by the user, or by the program to a different text);
// the length limit and upper-casing bind typing and pasting only.
#pragma once

#include "control.h"

#include <QLineEdit>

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

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void insertFromMimeData(const QString& text);

private:
    int maxLength_ = 0;
    bool upperCase_ = false;
    bool autoSelect_ = true;
    bool pressedHere_ = false;
};

}  // namespace platform
