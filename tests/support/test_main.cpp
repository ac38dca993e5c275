#include "platform/fonts.h"

#include <gtest/gtest.h>
#include <QApplication>

int main(int argc, char** argv) {
    // Run directly (not through CTest), the tests still get a 1280 x 1024 offscreen desktop.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" POMTAR_OFFSCREEN_CONFIG);
    QApplication app(argc, argv);
    platform::loadEmbeddedFonts();
    QApplication::setFont(platform::programFont());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
