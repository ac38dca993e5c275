// The program body: application object and title, the two windows (which one is
// the main window, and its lists dialog), the message loop.
#include "lists/lists_dialog.h"
#include "sheet/main_form.h"

#include "platform/application.h"
#include "platform/fonts.h"
#include "platform/numbers.h"
#include "platform/termination.h"

#include <QApplication>

int main(int, char** argv) {
    // The program takes no command line, and Qt gets none either: its own options
    // (-reverse, -style, -qwindowtitle ...) would change the sheet.
    static int qtArgc = 1;
    static char* qtArgv[] = {argv[0], nullptr};
    QApplication qt(qtArgc, qtArgv);
    platform::numbers::readDecimalSeparatorFromLocale();
    platform::loadEmbeddedFonts();
    QApplication::setFont(platform::programFont());
    auto& app = platform::Application::instance();
    app.setTitle(QStringLiteral("Pomtar Didi Vuduvedoze"));

    std::unique_ptr<MainForm> mainForm;
    std::unique_ptr<ListsDialog> listsDialog;
    const int created = platform::Application::guarded([&] {
        mainForm = std::make_unique<MainForm>();
        app.setMainForm(mainForm.get());
        listsDialog = std::make_unique<ListsDialog>();
        mainForm->setListsDialog(*listsDialog);
        return 0;
    });
    if (created != 0) return created;
    // Ended from outside (SIGTERM, SIGHUP, the session ending): keep the lists.
    platform::TerminationWatch watch([&] { mainForm->saveBeforeTermination(); });
    const int code = app.run();
    if (watch.signalled()) mainForm->saveBeforeTermination();
    return code;
}
