/*
 * Draws a push button whose glyph and caption form one centred pair, and turns a click into a
 * modal result followed by the button's handler. setGlyph prepares the normal and disabled images
 * once, and paintEvent picks one by the enabled state. Clicks from Qt and clicks made by the
 * program end in the same click().
 */
#include "bitbutton.h"

#include "dispatch.h"
#include "form.h"
#include "picture.h"

#include <QPixmap>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace platform {

BitButton::BitButton(QWidget* parent) : Control<QPushButton>(parent) {
    // This click() hides QPushButton's own and does not emit clicked, so calling it here starts no
    // loop.
    connect(this, &QPushButton::clicked, this, [this] { click(); });
}

void BitButton::setGlyph(const QImage& glyph, int images) {
    const QImage keyed = withoutKeyColour(glyph);
    if (keyed.isNull() || images < 1) {
        normal_ = disabled_ = QImage();
        update();
        return;
    }
    // Integer division: a strip 33 wide with 2 images gives two of 16 and drops the last column.
    const int w = keyed.width() / images;
    normal_ = keyed.copy(0, 0, w, keyed.height());
    if (images >= 2) {
        disabled_ = keyed.copy(w, 0, w, keyed.height());
    } else {
        QStyleOption option;
        option.initFrom(this);
        disabled_ =
            style()->generatedIconPixmap(QIcon::Disabled, QPixmap::fromImage(normal_), &option).toImage();
    }
    update();
}

void BitButton::click() {
    // Set first, so the form already has the result when onClick runs.
    if (auto* form = qobject_cast<Form*>(window())) form->setModalResult(modalResult_);
    fire(onClick, this);
}

void BitButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The style draws the button's face and focus; glyph and caption are ours, so
    // their spacing and centring do not depend on the style.
    option.text.clear();
    option.icon = QIcon();
    painter.drawControl(QStyle::CE_PushButton, option);

    QRect content = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    if (isDown() || isChecked())
        content.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                          style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    const QImage& image = isEnabled() ? normal_ : disabled_;
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic;
    const QString caption = text();
    const int textWidth = caption.isEmpty() ? 0 : fontMetrics().size(flags, caption).width();
    const int glyphWidth = image.isNull() ? 0 : image.width();
    const int spacing = glyphWidth > 0 && textWidth > 0 ? kSpacing : 0;
    // With content 100 wide, a 16-pixel glyph and a 40-pixel caption, the pair takes 60: the glyph
    // starts 20 in, the caption 40 in.
    const int left = content.left() + (content.width() - (glyphWidth + spacing + textWidth)) / 2;
    if (glyphWidth > 0)
        painter.drawImage(left, content.top() + (content.height() - image.height()) / 2, image);
    if (textWidth > 0) {
        painter.setPen(
            palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        painter.drawText(QRect(left + glyphWidth + spacing, content.top(), textWidth, content.height()),
                         flags, caption);
    }
}

}  // namespace platform
