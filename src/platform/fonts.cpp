#include "fonts.h"

#include <QFontDatabase>
#include <QStringList>

static void initFontResources() { Q_INIT_RESOURCE(fonts); }

namespace platform {

namespace {

QString& embeddedFamily() {
    static QString family;
    return family;
}

}  // namespace

void loadEmbeddedFonts() {
    initFontResources();
    for (const char* file : {":/fonts/LiberationSans-Regular.ttf", ":/fonts/LiberationSans-Bold.ttf"}) {
        const int id = QFontDatabase::addApplicationFont(QLatin1String(file));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        // Both files carry the same family; the name the database gave them is the
        // one that finds them, whatever the system has installed besides.
        if (!families.isEmpty() && embeddedFamily().isEmpty()) embeddedFamily() = families.first();
    }
}

QString programFontFamily() {
    return embeddedFamily().isEmpty() ? QStringLiteral("Liberation Sans") : embeddedFamily();
}

QFont programFont(bool bold) {
    QFont font(programFontFamily());
    font.setPixelSize(10);
    font.setBold(bold);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

}  // namespace platform
