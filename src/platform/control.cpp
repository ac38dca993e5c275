/*
 * Lays out a widget's aligned children by shrinking one free rectangle, and translates Qt key
 * codes into virtual-key codes. The layout reads each child's alignment from its platformAlign
 * property and then repeats itself down the tree of children. Nothing is remembered between calls,
 * so a changed size or alignment takes another call.
 */
#include "control.h"

#include <QVariant>

namespace platform {

void realignChildren(QWidget* parent) {
    QRect rest = parent->rect();
    const auto children = parent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    // One pass per alignment: top and bottom strips get the full width, left and right ones only
    // the height left between them.
    for (Align pass : {Align::Top, Align::Bottom, Align::Left, Align::Right, Align::Client}) {
        for (QWidget* w : children) {
            if (w->isWindow()) continue;
            // An unset property reads as 0, Align::None, which no pass matches, so that child
            // keeps its geometry.
            if (static_cast<Align>(w->property("platformAlign").toInt()) != pass) continue;
            switch (pass) {
                case Align::Top:
                    w->setGeometry(rest.left(), rest.top(), rest.width(), w->height());
                    rest.setTop(rest.top() + w->height());
                    break;
                case Align::Bottom:
                    // QRect's bottom() is the last row inside, hence the + 1: in a parent 100
                    // high, a strip of 10 starts at 99 + 1 - 10 = 90.
                    w->setGeometry(rest.left(), rest.bottom() + 1 - w->height(), rest.width(), w->height());
                    rest.setBottom(rest.bottom() - w->height());
                    break;
                case Align::Left:
                    w->setGeometry(rest.left(), rest.top(), w->width(), rest.height());
                    rest.setLeft(rest.left() + w->width());
                    break;
                case Align::Right:
                    w->setGeometry(rest.right() + 1 - w->width(), rest.top(), w->width(), rest.height());
                    rest.setRight(rest.right() - w->width());
                    break;
                case Align::Client:
                    // The rest is not reduced here, so several client children would overlap.
                    w->setGeometry(rest);
                    break;
                case Align::None:
                    break;
            }
        }
    }
    // Aligned grandchildren follow their parent's new size at once, even while hidden.
    for (QWidget* w : children)
        if (!w->isWindow()) realignChildren(w);
}

quint16 virtualKeyFor(int qtKey) {
    switch (qtKey) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 13;
        case Qt::Key_Escape:
            return 27;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return 9;
        case Qt::Key_Backspace:
            return 8;
        case Qt::Key_Space:
            return 32;
        case Qt::Key_PageUp:
            return 33;
        case Qt::Key_PageDown:
            return 34;
        case Qt::Key_End:
            return 35;
        case Qt::Key_Home:
            return 36;
        case Qt::Key_Left:
            return 37;
        case Qt::Key_Up:
            return 38;
        case Qt::Key_Right:
            return 39;
        case Qt::Key_Down:
            return 40;
        case Qt::Key_Insert:
            return 45;
        case Qt::Key_Delete:
            return 46;
        case Qt::Key_Shift:
            return 16;
        case Qt::Key_Control:
            return 17;
        case Qt::Key_Alt:
            return 18;
        default:
            break;
    }
    // Qt's codes for digits and letters equal the virtual-key codes, 48 to 57 and 65 to 90.
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
        return static_cast<quint16>(qtKey);
    // Both ranges are consecutive: F5 gives 112 + 4 = 116.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return static_cast<quint16>(112 + qtKey - Qt::Key_F1);
    return 0;
}

}  // namespace platform
