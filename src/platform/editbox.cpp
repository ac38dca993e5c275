#include "editbox.h"

#include "dispatch.h"

namespace platform {

EditBox::EditBox(QWidget* parent) : Control<QLineEdit>(parent) {
    connect(this, &QLineEdit::textChanged, this, [this] { fire(onChange, this); });
}

void EditBox::setText(const QString& text) {
    if (text != QLineEdit::text()) QLineEdit::setText(text);
}
int EditBox::selStart() const { return hasSelectedText() ? selectionStart() : cursorPosition(); }
void EditBox::setSelStart(int position) { setCursorPosition(position); }
void EditBox::keyPressEvent(QKeyEvent* e) { QLineEdit::keyPressEvent(e); }
void EditBox::keyReleaseEvent(QKeyEvent* e) { QLineEdit::keyReleaseEvent(e); }
void EditBox::mousePressEvent(QMouseEvent* e) { QLineEdit::mousePressEvent(e); }
void EditBox::mouseReleaseEvent(QMouseEvent* e) { QLineEdit::mouseReleaseEvent(e); }
void EditBox::mouseDoubleClickEvent(QMouseEvent* e) { QLineEdit::mouseDoubleClickEvent(e); }
void EditBox::focusInEvent(QFocusEvent* e) { QLineEdit::focusInEvent(e); }
void EditBox::insertFromMimeData(const QString&) {}

}  // namespace platform
