#include "editbox.h"

#include "dispatch.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <algorithm>
#include <limits>

namespace platform {

namespace {

// Whether QLineEdit would insert the key's text rather than treat the key as a command.
bool insertsText(const QKeyEvent* event) {
    const QString text = event->text();
    if (text.isEmpty()) return false;
    const QChar c = text.front();
    if (c.category() == QChar::Other_Format) return true;
    const Qt::KeyboardModifiers mods = event->modifiers();
    if (mods == Qt::ControlModifier || mods == (Qt::ControlModifier | Qt::ShiftModifier)) return false;
    return c.isPrint() || c.category() == QChar::Other_PrivateUse ||
           (c.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate());
}

// Character by character, as the old box did: a character without a one-character
// capital ("\u00df") stays as it is, so upper-casing never lengthens the text.
QString upperCased(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            const char32_t upper = QChar::toUpper(QChar::surrogateToUcs4(c, text.at(i + 1)));
            out += QChar::highSurrogate(upper);
            out += QChar::lowSurrogate(upper);
            ++i;
        } else {
            out += c.toUpper();
        }
    }
    return out;
}

bool keyboardEntry(Qt::FocusReason reason) {
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
           reason == Qt::ShortcutFocusReason || reason == Qt::OtherFocusReason;
}

}  // namespace

EditBox::EditBox(QWidget* parent) : Control<QLineEdit>(parent) {
    // Qt's own limit would also cut texts set by the program.
    QLineEdit::setMaxLength(std::numeric_limits<int>::max());
    // The old box took no drops; a drop would also pass the limit by.
    setAcceptDrops(false);
    // Square as the old box: what the style's rounded frame leaves at the corners
    // is the box's own colour, not whatever lies under it.
    setAutoFillBackground(true);
    connect(this, &QLineEdit::textChanged, this, &EditBox::textChangedByQt);
}

void EditBox::textChangedByQt() {
    // Compared with the last text reported, so that a handler that sets the text
    // again sees its own nested change, and a Qt signal without a change fires nothing.
    const QString now = QLineEdit::text();
    if (now == lastText_) return;
    lastText_ = now;
    fire(onChange, this);
}

void EditBox::setText(const QString& text) {
    if (text == QLineEdit::text()) return;
    QLineEdit::setText(text);
}

int EditBox::selStart() const { return hasSelectedText() ? selectionStart() : cursorPosition(); }

void EditBox::setSelStart(int position) {
    const int place = std::clamp(position, 0, static_cast<int>(QLineEdit::text().size()));
    setCursorPosition(place);  // also collapses the selection
}

QString EditBox::fitted(const QString& input, int replaced) const {
    QString result = upperCase_ ? upperCased(input) : input;
    if (maxLength_ > 0) {
        const qsizetype room = maxLength_ - (QLineEdit::text().size() - replaced);
        qsizetype keep = std::clamp<qsizetype>(room, 0, result.size());
        if (keep > 0 && keep < result.size() && result.at(keep).isLowSurrogate()) --keep;
        result.truncate(keep);
    }
    return result;
}

void EditBox::insertUserText(const QString& input) {
    if (isReadOnly()) return;
    const QString piece = fitted(input, static_cast<int>(selectedText().size()));
    if (piece.isEmpty() && !hasSelectedText()) return;  // refused: the box is full
    QLineEdit::insert(piece);
}

void EditBox::pasteText(QClipboard::Mode mode) {
    QString clip = QGuiApplication::clipboard()->text(mode);
    if (clip.isEmpty()) return;
    // A one-line box takes the clipboard's first line only.
    const auto lineEnd =
        std::find_if(clip.cbegin(), clip.cend(), [](QChar c) { return c == u'\r' || c == u'\n'; });
    clip.truncate(lineEnd - clip.cbegin());
    insertUserText(clip);
}

void EditBox::keyPressEvent(QKeyEvent* event) {
    if (isReadOnly()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        const bool selectionPaste = event->key() == Qt::Key_Insert &&
                                    event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
                                    QGuiApplication::clipboard()->supportsSelection();
        pasteText(selectionPaste ? QClipboard::Selection : QClipboard::Clipboard);
        event->accept();
        return;
    }
    if (!insertsText(event)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QString piece = fitted(event->text(), static_cast<int>(selectedText().size()));
    if (piece == event->text()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (piece.isEmpty()) {
        // No room: a key over a selection only takes the selection away, else it is refused.
        if (hasSelectedText()) del();
        event->accept();
        return;
    }
    QKeyEvent typed(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                    event->nativeVirtualKey(), event->nativeModifiers(), piece, event->isAutoRepeat(),
                    static_cast<quint16>(event->count()), event->device());
    QLineEdit::keyPressEvent(&typed);
    event->setAccepted(typed.isAccepted());
}

void EditBox::keyReleaseEvent(QKeyEvent* event) {
    QLineEdit::keyReleaseEvent(event);
    if (event->isAutoRepeat()) return;
    quint16 key = virtualKeyFor(event->key());
    fire(onKeyUp, this, key, event->modifiers());
}

void EditBox::inputMethodEvent(QInputMethodEvent* event) {
    if (isReadOnly() || event->commitString().isEmpty()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    const int replaced = static_cast<int>(selectedText().size()) + event->replacementLength();
    const QString commit = fitted(event->commitString(), replaced);
    if (commit == event->commitString()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent limited(event->preeditString(), event->attributes());
    limited.setCommitString(commit, event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&limited);
    event->setAccepted(limited.isAccepted());
}

void EditBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) pressedHere_ = true;
    QLineEdit::mousePressEvent(event);
}

void EditBox::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton && !isReadOnly() &&
        QGuiApplication::clipboard()->supportsSelection()) {
        // The X11 selection paste, under the same limit as any paste.
        deselect();
        pasteText(QClipboard::Selection);
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton) return;
    const bool click = pressedHere_ && rect().contains(event->position().toPoint());
    pressedHere_ = false;
    if (click) fire(onClick, this);
}

void EditBox::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double-click raises no click of its own.
    if (event->button() == Qt::LeftButton) pressedHere_ = false;
    QLineEdit::mouseDoubleClickEvent(event);
}

void EditBox::focusInEvent(QFocusEvent* event) {
    const bool byKeyboard = keyboardEntry(event->reason());
    if (byKeyboard && !autoSelect_) {
        // Qt would select all on Tab; without auto-select the box keeps its caret.
        QFocusEvent plain(event->type(), Qt::OtherFocusReason);
        QLineEdit::focusInEvent(&plain);
    } else {
        QLineEdit::focusInEvent(event);
    }
    if (byKeyboard && autoSelect_) selectAll();
}

QMenu* EditBox::createContextMenu() {
    QMenu* menu = createStandardContextMenu();
    for (QAction* action : menu->actions()) {
        // The Paste item is the one bound to QLineEdit::paste (by name in Qt 6.4, by member later).
        const bool byName = disconnect(action, SIGNAL(triggered()), this, SLOT(paste()));
        const bool byMember = disconnect(action, &QAction::triggered, this, &QLineEdit::paste);
        if (byName || byMember) connect(action, &QAction::triggered, this, [this] { pasteText(); });
    }
    return menu;
}

void EditBox::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

}  // namespace platform
