#include "fonts.h"

#include <QFontDatabase>

static void initFontResources() { Q_INIT_RESOURCE(fonts); }

namespace platform {

void loadEmbeddedFonts() {
    initFontResources();
    QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/LiberationSans-Regular.ttf"));
    QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/LiberationSans-Bold.ttf"));
}

QFont programFont(bool bold) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    font.setBold(bold);
    return font;
}

}  // namespace platform
