// What every control of the platform layer shares: old-style position and size
// properties, the row tag, the hint, the alignment, and the event types.
// The controls themselves wrap Qt widgets; this header knows nothing of them.
#pragma once

#include <QObject>
#include <QRect>
#include <QWidget>
#include <functional>

namespace platform {

class Form;

using NotifyEvent = std::function<void(QObject* sender)>;
// key: the virtual-key code of the released key (Enter = 13); shift: modifiers.
using KeyEvent = std::function<void(QObject* sender, quint16& key, Qt::KeyboardModifiers shift)>;

enum class Align { None, Top, Bottom, Left, Right, Client };

// Old-style properties on top of a Qt widget class.
template <class Widget>
class Control : public Widget {
public:
    using Widget::Widget;

    int left() const { return this->x(); }
    int top() const { return this->y(); }
    int width() const { return Widget::width(); }
    int height() const { return Widget::height(); }
    void setLeft(int v) { this->move(v, this->y()); }
    void setTop(int v) { this->move(this->x(), v); }
    void setWidth(int v) { this->resize(v, Widget::height()); }
    void setHeight(int v) { this->resize(Widget::width(), v); }
    void setBounds(int l, int t, int w, int h) { this->setGeometry(l, t, w, h); }

    bool enabled() const { return this->isEnabled(); }
    bool visible() const { return this->isVisibleTo(this->parentWidget()); }

    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // A hint is shown in the application's balloon when showHint is on.
    void setHint(const QString& hint, bool showHint = true) {
        this->setToolTip(showHint ? hint : QString());
        hint_ = hint;
    }
    const QString& hint() const { return hint_; }

    Align align() const { return static_cast<Align>(this->property("platformAlign").toInt()); }
    void setAlign(Align a) { this->setProperty("platformAlign", static_cast<int>(a)); }

private:
    int tag_ = 0;
    QString hint_;
};

// Lays out the aligned children of parent against its client rectangle, in
// creation order: top strips, bottom strips, left, right, then the client rest.
void realignChildren(QWidget* parent);

// Maps a Qt key to the old platform's virtual-key code (0 when it has none).
quint16 virtualKeyFor(int qtKey);

}  // namespace platform
