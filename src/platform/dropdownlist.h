// A drop-down list box: the user picks one of its items and cannot type. Setting
// the chosen index from code fires nothing; every change by the user does.
#pragma once

#include "control.h"

#include <QComboBox>

namespace platform {

class DropDownList : public Control<QComboBox> {
    Q_OBJECT
public:
    explicit DropDownList(QWidget* parent = nullptr);

    NotifyEvent onChange;
    KeyEvent onKeyUp;

    void setItems(const QStringList& items);
    int itemIndex() const { return currentIndex(); }
    // No event; an index outside the items leaves no choice (-1).
    void setItemIndex(int index);

protected:
    void keyReleaseEvent(QKeyEvent* event) override;
};

}  // namespace platform
