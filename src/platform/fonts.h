// The program's font: Liberation Sans at 10 pixels, embedded at build time so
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
// Liberation Sans, 10 pixels high, regular or bold: the stand-in for the old
// 8-point sans serif, small enough that the widest score fits its cell.
QFont programFont(bool bold = false);

}  // namespace platform
