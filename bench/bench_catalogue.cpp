// Loading the dive catalogue should grow linearly with its lines; one lookup
// should cost the same whatever the catalogue's size.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/catalogue.h"

namespace {

// A catalogue of `entries` distinct dives in a folder of its own, made current.
class CatalogueFolder {
public:
    // previous_ is set before the body changes the current folder, so the destructor can go back
    // to it.
    explicit CatalogueFolder(int entries) : previous_(QDir::currentPath()) {
        QByteArray bytes = "Benchmark catalogue\r\nCode and D.D. by height\r\n";
        for (int i = 0; i < entries; ++i) {
            QByteArray line(104, ' ');
            // The replaced spans are as long as their new text, so the line stays at 104
            // characters and the later columns stay in place.
            line.replace(9, 6, code(i).toLatin1().leftJustified(6));
            line.replace(18, 3, "1.4");
            line.replace(22, 3, "1.6");
            line.replace(27, 3, "1.6");
            line.replace(31, 3, "1.4");
            line.replace(35, 3, "1.6");
            line.replace(43, 21, "Forward Dive Straight");
            bytes += line + "\r\n";
        }
        QFile f(dir_.filePath(QStringLiteral("DD.YVT")));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) std::abort();
        QDir::setCurrent(dir_.path());
    }
    // The body runs before dir_ is destroyed, so the process has left the folder by the time it is
    // removed.
    ~CatalogueFolder() { QDir::setCurrent(previous_); }
    QString path() const { return dir_.path(); }

    // Pads to five digits: 7 gives "00007B". Up to index 99999 the code fits its six columns; a
    // longer one would shift the rest of the line.
    static QString code(int i) { return QStringLiteral("%1B").arg(i, 5, 10, QLatin1Char('0')); }

private:
    QTemporaryDir dir_;
    QString previous_;
};

void ignoreMessage(const QString&) {}

void BM_LoadCatalogue(benchmark::State& state) {
    const int entries = static_cast<int>(state.range(0));
    CatalogueFolder folder(entries);
    for (auto _ : state) {
        // A new catalogue in each iteration makes the load start from empty; making and destroying
        // it is timed too.
        Catalogue catalogue;
        loadCatalogue(catalogue, folder.path(), ignoreMessage);
        benchmark::DoNotOptimize(catalogue.count());
    }
    state.SetItemsProcessed(state.iterations() * entries);
    state.SetComplexityN(entries);
}
BENCHMARK(BM_LoadCatalogue)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_LookupOne(benchmark::State& state) {
    const int entries = static_cast<int>(state.range(0));
    CatalogueFolder folder(entries);
    Catalogue catalogue;
    loadCatalogue(catalogue, folder.path(), ignoreMessage);
    // For 1000 entries this is "00500B", from the middle of the file.
    const QString wanted = CatalogueFolder::code(entries / 2);
    for (auto _ : state) benchmark::DoNotOptimize(catalogue.lookup(wanted, 3));
    state.SetComplexityN(entries);
}
BENCHMARK(BM_LookupOne)->Arg(1000)->Arg(10000)->Arg(100000)->Complexity();

}  // namespace

BENCHMARK_MAIN();
