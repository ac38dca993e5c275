#include "sheet/main_form.h"

#include "platform/application.h"
#include "platform/filenames.h"
#include "platform/inifile.h"
#include "platform/numbers.h"

#include <cstdio>

#include <QGuiApplication>
#include <QScreen>

namespace {

const QString kForm = QStringLiteral("Form");
const QString kLists = QStringLiteral("DiveLists");
// A settings file cannot make the program hold more lists than this.
constexpr qint32 kMaxLists = 100000;

QString key(const char* name, int n) { return QLatin1String(name) + QString::number(n); }
QString diveKey(int n, int k) { return QStringLiteral("Dive%1-%2").arg(n).arg(k); }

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

// Appends the lists stored in the file to the table.
void readLists(platform::IniFile& ini, platform::StringGrid& table) {
    const qint32 count = qMin(ini.readInteger(kLists, QStringLiteral("Count"), 0), kMaxLists);
    for (int n = 1; n <= count; ++n) {
        table.setRowCount(table.rowCount() + 1);
        const int row = table.rowCount() - 1;
        table.setCell(0, row, ini.readString(kLists, key("Name", n), QStringLiteral("???")));
        const QString heights = ini.readString(kLists, key("Height", n), QStringLiteral("0"));
        for (int k = 1; k <= 6; ++k) table.setCell(k, row, heights.mid(k - 1, 1));
        for (int k = 1; k <= 6; ++k) table.setCell(6 + k, row, ini.readString(kLists, diveKey(n, k), QString()));
    }
}

}  // namespace

QString TMainForm::settingsFileName() const {
    // Without a start folder (the current directory could not be read) the name
    // stays relative, never one in the file system's root.
    if (StartDir.isEmpty()) return QStringLiteral("Tarnholt.Ini");
    return StartDir + (StartDir.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) +
           platform::nameIgnoringCase(StartDir, QStringLiteral("Tarnholt.Ini"));
}

// Once per run. Such a file is never written over, so that its text is not lost,
// and the close goes on without it.
void TMainForm::reportSettingsTooLarge(const QString& fileName) {
    if (settingsTooLargeReported) return;
    settingsTooLargeReported = true;
    const QString text = QStringLiteral("%1 is too large to read.\rIt is left as it is, and the lists "
                                        "remembered in this run are not kept.")
                             .arg(fileName);
    if (endingFromOutside) {
        std::fprintf(stderr, "%s\n", qPrintable(QString(text).replace(QLatin1Char('\r'), QLatin1Char(' '))));
    } else {
        platform::Application::instance().dialogs().showMessage(text);
    }
}

void TMainForm::ReadSettings() {
    DiveLists->setRowCount(1);
    platform::IniFile ini(settingsFileName());
    if (ini.tooLarge()) reportSettingsTooLarge(ini.fileName());
    const QSize desktop = virtualDesktop();
    setLeft(placed(ini.readInteger(kForm, QStringLiteral("Left"), 0), width(), desktop.width()));
    setTop(placed(ini.readInteger(kForm, QStringLiteral("Top"), 0), height(), desktop.height()));
    readLists(ini, *DiveLists);
    setCurrentList(ini.readString(kLists, QStringLiteral("Last"), QStringLiteral("0")));
    ButtonMyLists->setEnabled(DiveLists->rowCount() > 1);
    settingsRead = true;
    LoadCurrentList();
}

void TMainForm::FormClose(QObject*, platform::CloseAction&) {
    platform::IniFile ini(settingsFileName());
    if (ini.tooLarge()) {
        reportSettingsTooLarge(ini.fileName());
        return;
    }
    platform::StringGrid* table = DiveLists;
    QString last = CurrentList();
    platform::StringGrid merged;
    if (!settingsRead) {
        // The first show stopped before the settings were read: keep every stored
        // list, and put the lists remembered in this run after them.
        merged.setColCount(13);
        merged.setRowCount(1);
        readLists(ini, merged);
        const int stored = merged.rowCount() - 1;
        for (int r = 1; r < DiveLists->rowCount(); ++r) {
            merged.setRowCount(merged.rowCount() + 1);
            for (int c = 0; c < 13; ++c) merged.setCell(c, merged.rowCount() - 1, DiveLists->cell(c, r));
        }
        // A list made current in this run moves with its list; with none made
        // current the stored current list stays.
        const auto current = platform::numbers::tryStrToInt(last);
        if (last.isEmpty()) last = ini.readString(kLists, QStringLiteral("Last"), QStringLiteral("0"));
        else if (current && *current > 0) last = QString::number(*current + stored);
        table = &merged;
    }
    ini.writeInteger(kForm, QStringLiteral("Left"), left());
    ini.writeInteger(kForm, QStringLiteral("Top"), top());
    const int count = table->rowCount() - 1;
    ini.writeInteger(kLists, QStringLiteral("Count"), count);
    ini.writeString(kLists, QStringLiteral("Last"), last);
    for (int n = 1; n <= count; ++n) {
        ini.writeString(kLists, key("Name", n), table->cell(0, n));
        QString digits;
        for (int k = 1; k <= 6; ++k) digits += table->cell(k, n);
        ini.writeString(kLists, key("Height", n), digits);
        for (int k = 1; k <= 6; ++k) ini.writeString(kLists, diveKey(n, k), table->cell(6 + k, n));
    }
    ini.updateFile();
}

void TMainForm::SaveBeforeTermination() {
    if (Version.isEmpty()) return;  // ended before the first show: nothing to keep
    endingFromOutside = true;
    try {
        platform::CloseAction action = platform::CloseAction::Free;
        FormClose(this, action);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
    }
}
