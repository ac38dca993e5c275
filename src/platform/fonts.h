// The program's font: Liberation Sans at 11 pixels, embedded at build time so
// every machine draws the same pixels.
#pragma once

#include <QFont>

namespace platform {

// Loads the embedded font files into the application; call once after QApplication exists.
void loadEmbeddedFonts();
// Liberation Sans, 11 pixels high, regular or bold.
QFont programFont(bool bold = false);

}  // namespace platform
