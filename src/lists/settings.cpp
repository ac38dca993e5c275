#include <QGuiApplication>
#include <QScreen>
#include <cstdio>

#include "core/lists_file.h"
#include "platform/application.h"
#include "platform/filenames.h"
#include "platform/inifile.h"
#include "sheet/main_form.h"

namespace {

const QString kForm = QStringLiteral("Form");

QSize virtualDesktop() {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->virtualSize() : QSize(0, 0);
}

// The stored position is taken when it plus the window's extent fits the desktop;
// the sum wraps as signed 32-bit arithmetic did.
int placed(qint32 stored, int extent, int desktop) {
    const auto sum = static_cast<qint32>(static_cast<quint32>(stored) + static_cast<quint32>(extent));
    return sum > desktop ? 0 : stored;
}

}  // namespace

QString MainForm::settingsFileName() const {
    // Without a start folder (the current directory could not be read) the name
    // stays relative, never one in the file system's root.
    if (startDir_.isEmpty()) return QStringLiteral("Tarnholt.Ini");
    return startDir_ + (startDir_.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) +
           platform::nameIgnoringCase(startDir_, QStringLiteral("Tarnholt.Ini"));
}

// Once per run. Such a file is never written over, so that its text is not lost,
// and the close goes on without it.
void MainForm::reportSettingsTooLarge(const QString& fileName) {
    if (settingsTooLargeReported_) return;
    settingsTooLargeReported_ = true;
    const QString text = QStringLiteral(
                             "%1 is too large to read.\rIt is left as it is, and the lists "
                             "remembered in this run are not kept.")
                             .arg(fileName);
    if (endingFromOutside_) {
        std::fprintf(stderr, "%s\n", qPrintable(QString(text).replace(QLatin1Char('\r'), QLatin1Char(' '))));
    } else {
        platform::Application::instance().dialogs().showMessage(text);
    }
}

void MainForm::readSettings() {
    platform::IniFile ini(settingsFileName());
    if (ini.tooLarge()) reportSettingsTooLarge(ini.fileName());
    const QSize desktop = virtualDesktop();
    setLeft(placed(ini.readInteger(kForm, QStringLiteral("Left"), 0), width(), desktop.width()));
    setTop(placed(ini.readInteger(kForm, QStringLiteral("Top"), 0), height(), desktop.height()));
    lists_ = readDiveLists(ini);
    buttonMyLists->setEnabled(lists_.count() > 0);
    settingsRead_ = true;
    loadCurrentList();
}

void MainForm::writeSettings(QObject*, platform::CloseAction&) {
    platform::IniFile ini(settingsFileName());
    if (ini.tooLarge()) {
        reportSettingsTooLarge(ini.fileName());
        return;
    }
    const DiveLists* table = &lists_;
    DiveLists merged;
    if (!settingsRead_) {
        // The first show stopped before the settings were read: keep every stored
        // list, and put the lists remembered in this run after them.
        merged = DiveLists::afterBrokenStart(readDiveLists(ini), lists_);
        table = &merged;
    }
    ini.writeInteger(kForm, QStringLiteral("Left"), left());
    ini.writeInteger(kForm, QStringLiteral("Top"), top());
    writeDiveLists(ini, *table);
    ini.updateFile();
}

void MainForm::saveBeforeTermination() {
    if (version_.isEmpty()) return;  // ended before the first show: nothing to keep
    endingFromOutside_ = true;
    try {
        platform::CloseAction action = platform::CloseAction::Free;
        writeSettings(this, action);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
    }
}
