// The My Dive Lists command with many lists: the copy into the dialog, the
// modal showing (ended by a queued click on Close) and the copy back.
#include "lists/lists_dialog.h"
#include "sheet/main_form.h"

#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/fonts.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

namespace {

void fillLists(MainForm& form, int lists) {
    for (int r = 1; r <= lists; ++r) {
        DiveLists::List list;
        list.name = QStringLiteral("List %1").arg(r);
        for (int k = 1; k <= 6; ++k) list.heightDigits += QString::number((r + k) % 5);
        for (int k = 1; k <= 6; ++k)
            list.codes[k - 1] = k % 2 ? QStringLiteral("5253B") : QStringLiteral("107C");
        form.lists().append(list);
    }
}

void BM_MyDiveLists(benchmark::State& state) {
    const int lists = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
    {
        MainForm form;
        platform::Application::instance().setMainForm(&form);
        ListsDialog dialog;
        form.setListsDialog(dialog);
        fillLists(form, lists);
        for (auto _ : state) {
            // The current list is the last one, so the showing also scrolls to it.
            form.lists().setCurrent(QString::number(lists));
            QTimer::singleShot(0, &dialog, [&dialog] { dialog.buttonClose->click(); });
            form.showMyLists(form.buttonMyLists);
        }
        if (form.lists().count() != lists || dialog.modalResult() != platform::mrCancel)
            state.SkipWithError("the lists did not come back");
    }
    QDir::setCurrent(previous);
    state.SetComplexityN(lists);
}

BENCHMARK(BM_MyDiveLists)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::loadEmbeddedFonts();
    QApplication::setFont(platform::programFont());
    // An error would show a box and wait for a user; record it instead.
    platform::Application::instance().setDialogs(std::make_unique<platform::ScriptedDialogs>());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
