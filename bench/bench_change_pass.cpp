// One change pass of a code box (a keystroke: lookUpCode, the row update and
// the total) against catalogues of growing size. The time must not grow with it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>

#include "platform/application.h"
#include "platform/dialogs.h"
#include "sheet/main_form.h"

namespace {

QByteArray entryLine(const QByteArray& code, const QByteArray& dd10m) {
    QByteArray line(38, ' ');
    // Columns count from 0: "5253C" fills 9 to 13 and "3.0" fills 27 to 29, and the line stays at
    // 38 characters.
    line.replace(9, code.size(), code);
    line.replace(27, dd10m.size(), dd10m);
    return line + "\r\n";
}

// n entries; the two codes typed come last, where a scan reaches them last.
QByteArray catalogue(int n) {
    QByteArray file = "Benchmark catalogue\r\n         Code     1m  3m   10m 5m  7.5\r\n";
    // Base 36 keeps the fillers short and distinct: 35 gives "XZ", 36 gives "X10". With the two
    // codes below they make the n entries that BM_ChangePass checks for.
    for (int i = 0; i < n - 2; ++i) file += entryLine("X" + QByteArray::number(i, 36).toUpper(), "2.0");
    file += entryLine("5253", "2.8");
    file += entryLine("5253C", "3.0");
    return file;
}

void key(QWidget* target, Qt::Key k, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
    // sendEvent returns after the handlers have run, so their work falls inside the timed
    // iteration and the event can live on the stack.
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

void BM_ChangePass(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    {
        QFile file(dir.filePath(QStringLiteral("DD.YVT")));
        const QByteArray bytes = catalogue(n);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            state.SkipWithError("cannot write the catalogue");
            return;
        }
    }
    const QString previous = QDir::currentPath();
    // The form is made and shown with the temporary folder current; the former one is back before
    // the checks below can return early.
    QDir::setCurrent(dir.path());
    MainForm form;
    platform::Application::instance().setMainForm(&form);
    form.showForm();
    QDir::setCurrent(previous);
    if (form.sheet().catalogue().count() != n) {
        state.SkipWithError("the catalogue did not load");
        return;
    }

    platform::EditBox* box = form.diveRows[1].codeBox;
    box->setFocus();
    box->setText(QStringLiteral("5253"));
    // With the cursor at the end, C appends and Backspace takes the same letter off again.
    box->setCursorPosition(4);
    form.diveGrid->setCol(10);  // a pick, so that the total has a score to add
    bool longCode = false;
    for (auto _ : state) {
        // Going from 5253 to 5253C and back makes each iteration change the text; the reported
        // time averages both directions.
        if (longCode)
            key(box, Qt::Key_Backspace, QString());
        else
            key(box, Qt::Key_C, QStringLiteral("C"));
        longCode = !longCode;
    }
    // An odd number of iterations ends on 5253C with 3.0, an even one on 5253 with 2.8.
    const QString expected =
        box->text() == QLatin1String("5253C") ? QStringLiteral("3.0") : QStringLiteral("2.8");
    if (form.diveGrid->cell(3, 1) != expected || form.totPoints->caption() == QLatin1String("0.00"))
        state.SkipWithError("the pass did not look the code up");
    state.counters["entries"] = n;
}

BENCHMARK(BM_ChangePass)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Must come before QApplication is constructed, which is when Qt loads its platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    auto& application = platform::Application::instance();
    application.setTitle(QStringLiteral("Pomtar Didi Vuduvedoze"));
    application.setDialogs(std::make_unique<platform::ScriptedDialogs>());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
