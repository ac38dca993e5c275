#include "dropdownlist.h"

#include "dispatch.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWheelEvent>

namespace platform {

DropDownList::DropDownList(QWidget* parent) : Control<QComboBox>(parent) {
    // Square as the old box: the style's rounded corners show the box's own
    // colour, not whatever lies under it.
    setAutoFillBackground(true);
    connect(this, &QComboBox::currentIndexChanged, this, [this] { indexChanged_ = true; });
    connect(this, &QComboBox::activated, this, &DropDownList::userActivated);
}

void DropDownList::userActivated() {
    if (!indexChanged_) return;
    indexChanged_ = false;
    fire(onChange, this);
}

void DropDownList::setItems(const QStringList& items) {
    clear();
    addItems(items);
    setCurrentIndex(-1);
    indexChanged_ = false;
}

void DropDownList::setItemIndex(int index) {
    setCurrentIndex(index >= 0 && index < count() ? index : -1);
    indexChanged_ = false;
}

void DropDownList::showPopup() {
    indexChanged_ = false;
    // The open list has the keyboard; its key releases are still the box's.
    QAbstractItemView* list = view();
    list->installEventFilter(this);
    if (QWidget* frame = list->parentWidget()) frame->installEventFilter(this);
    QComboBox::showPopup();
}

void DropDownList::keyPressEvent(QKeyEvent* event) {
    indexChanged_ = false;
    QComboBox::keyPressEvent(event);
}

void DropDownList::wheelEvent(QWheelEvent* event) {
    // The wheel belongs to the control with the focus, as it did on the old platform.
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    indexChanged_ = false;
    QComboBox::wheelEvent(event);
}

void DropDownList::inputMethodEvent(QInputMethodEvent* event) {
    indexChanged_ = false;
    QComboBox::inputMethodEvent(event);
}

void DropDownList::keyReleaseEvent(QKeyEvent* event) {
    QComboBox::keyReleaseEvent(event);
    keyUp(event);
}

bool DropDownList::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        // Qt keeps the list open on Enter when no item is current; the old list closed.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !view()->currentIndex().isValid()) {
            hidePopup();
            event->accept();
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress && watched == view() && !listKey_) {
        // A key that moves in the open list changes the choice at once, as the old
        // list did, so every step is a change by the user.
        switch (static_cast<QKeyEvent*>(event)->key()) {
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
            case Qt::Key_Home:
            case Qt::Key_End: {
                listKey_ = true;
                QCoreApplication::sendEvent(watched, event);
                listKey_ = false;
                const int row = view()->currentIndex().isValid() ? view()->currentIndex().row() : -1;
                if (row >= 0 && row != currentIndex()) {
                    setCurrentIndex(row);
                    indexChanged_ = false;
                    fire(onChange, this);
                }
                return true;
            }
            default:
                break;
        }
    }
    if (event->type() == QEvent::KeyRelease) {
        // Taken here, so that a release passed on from the list to its frame counts once.
        keyUp(static_cast<QKeyEvent*>(event));
        return true;
    }
    return QComboBox::eventFilter(watched, event);
}

void DropDownList::keyUp(QKeyEvent* event) {
    if (event->isAutoRepeat()) return;
    quint16 key = virtualKeyFor(event->key());
    fire(onKeyUp, this, key, event->modifiers());
}

}  // namespace platform
