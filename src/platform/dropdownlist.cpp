#include "dropdownlist.h"

#include "dispatch.h"

namespace platform {

DropDownList::DropDownList(QWidget* parent) : Control<QComboBox>(parent) {
    connect(this, &QComboBox::activated, this, [this] { fire(onChange, this); });
}
void DropDownList::setItems(const QStringList& items) {
    clear();
    addItems(items);
    setCurrentIndex(-1);
}
void DropDownList::setItemIndex(int index) {
    setCurrentIndex(index >= 0 && index < count() ? index : -1);
}
void DropDownList::keyReleaseEvent(QKeyEvent* e) { QComboBox::keyReleaseEvent(e); }

}  // namespace platform
