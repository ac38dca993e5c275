#include "formshape.h"

#include <QRegion>
#include <QWidget>
#include <QtEndian>

namespace platform {

FormShape::FormShape(QWidget* form, QSize fixedSize, std::vector<QRect> outline)
    : form_(form), size_(fixedSize), outline_(std::move(outline)) {
    form_->setWindowFlag(Qt::FramelessWindowHint);
    form_->setFixedSize(size_);
    QRegion region;
    for (const QRect& r : outline_) region += r;
    form_->setMask(region);
}

std::vector<QRect> FormShape::rectanglesFromRegionData(const QByteArray& data) {
    std::vector<QRect> out;
    if (data.size() < 32) return out;
    const auto* p = reinterpret_cast<const uchar*>(data.constData());
    const qint32 header = qFromLittleEndian<qint32>(p);
    const qint32 count = qFromLittleEndian<qint32>(p + 8);
    for (qint32 i = 0; i < count && header + (i + 1) * 16 <= data.size(); ++i) {
        const uchar* r = p + header + i * 16;
        const qint32 l = qFromLittleEndian<qint32>(r), t = qFromLittleEndian<qint32>(r + 4);
        const qint32 rr = qFromLittleEndian<qint32>(r + 8), b = qFromLittleEndian<qint32>(r + 12);
        out.emplace_back(QPoint(l, t), QPoint(rr - 1, b - 1));
    }
    return out;
}

bool FormShape::eventFilter(QObject* watched, QEvent* event) { return QObject::eventFilter(watched, event); }

}  // namespace platform
