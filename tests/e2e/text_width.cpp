// Prints the width of a text's dark ink as the program draws it in its font, in
// black on white or on a given colour, measured as the end-to-end tests measure
// screenshots (luma below half): the blend at a glyph's edge depends on the fill.
// Usage: text_width [--bold] [--on R,G,B] TEXT
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <cstdio>
#include <cstring>

#include "platform/fonts.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    bool bold = false;
    QColor fill(Qt::white);
    int i = 1;
    for (; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--bold") == 0) {
            bold = true;
        } else if (std::strcmp(argv[i], "--on") == 0 && i + 2 < argc) {
            const QStringList rgb = QString::fromLatin1(argv[++i]).split(QLatin1Char(','));
            if (rgb.size() == 3) fill = QColor(rgb[0].toInt(), rgb[1].toInt(), rgb[2].toInt());
        } else {
            break;
        }
    }
    if (i != argc - 1) {
        std::fprintf(stderr, "usage: text_width [--bold] [--on R,G,B] TEXT\n");
        return 2;
    }
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    platform::loadEmbeddedFonts();
    const QString text = QString::fromUtf8(argv[i]);
    const QFont font = platform::programFont(bold);
    QImage image(QFontMetrics(font).horizontalAdvance(text) + 40, 40, QImage::Format_RGB32);
    image.fill(fill);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(20, 28), text);
    painter.end();
    int left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            if (0.299 * qRed(c) + 0.587 * qGreen(c) + 0.114 * qBlue(c) >= 128) continue;
            left = std::min(left, x);
            right = std::max(right, x);
        }
    std::printf("%d\n", right < 0 ? 0 : right - left + 1);
    return 0;
}
