// The program body: application object and title, the two windows, the loop.
#include "lists/lists_dialog.h"
#include "sheet/main_form.h"

#include "platform/application.h"
#include "platform/fonts.h"
#include "platform/termination.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    platform::loadEmbeddedFonts();
    QApplication::setFont(platform::programFont());
    auto& app = platform::Application::instance();
    app.setTitle(QStringLiteral("Pomtar Didi Vuduvedoze"));

    std::unique_ptr<TMainForm> mainForm;
    std::unique_ptr<TMyDiveLists> lists;
    const int created = platform::Application::guarded([&] {
        mainForm = std::make_unique<TMainForm>();
        app.setMainForm(mainForm.get());
        lists = std::make_unique<TMyDiveLists>();
        mainForm->setListsDialog(*lists);
        return 0;
    });
    if (created != 0) return created;
    // Ended from outside (SIGTERM, SIGHUP, the session ending): keep the lists.
    platform::TerminationWatch watch([&] { mainForm->SaveBeforeTermination(); });
    const int code = app.run();
    if (watch.signalled()) mainForm->SaveBeforeTermination();
    return code;
}
