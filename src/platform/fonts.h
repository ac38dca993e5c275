// The program's font: Liberation Sans at 11 pixels, embedded at build time so
// every machine draws the same pixels. Which widget uses which font is the
// window descriptions' business.
#pragma once

#include <QFont>
#include <QString>

namespace platform {

// Loads the embedded font files into the application; call once after QApplication exists.
void loadEmbeddedFonts();
// The family name the embedded files registered ("Liberation Sans"); the plain
// name before loadEmbeddedFonts has run.
QString programFontFamily();
// Liberation Sans, 11 pixels high, regular or bold.
QFont programFont(bool bold = false);

}  // namespace platform
