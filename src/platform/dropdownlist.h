// A drop-down list box: the user picks one of its items and cannot type. Setting
// the chosen index from code fires nothing; every change by the user does, once.
// Key releases reach onKeyUp also while the list is open, as the old box kept the
// focus then. Focus policy and hints are the form's to set.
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

    void showPopup() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void keyUp(QKeyEvent* event);
    void userActivated();

    // Set by every index change since the user's action began; Qt reports a
    // choice also when the user picks the item already chosen.
    bool indexChanged_ = false;
    bool listKey_ = false;  // a key being handed on to the open list
};

}  // namespace platform
