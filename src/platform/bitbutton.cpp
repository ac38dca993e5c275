#include "bitbutton.h"

#include "dispatch.h"
#include "form.h"

namespace platform {

BitButton::BitButton(QWidget* parent) : Control<QPushButton>(parent) {
    connect(this, &QPushButton::clicked, this, [this] { click(); });
}
void BitButton::setGlyph(const QImage&, int) {}
void BitButton::click() {
    if (auto* form = qobject_cast<Form*>(window())) form->setModalResult(modalResult_);
    fire(onClick, this);
}

}  // namespace platform
