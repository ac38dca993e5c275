// Reading and writing the settings file of N lists as a start and a close do:
// the window's position and the lists through readDiveLists and writeDiveLists.
// All must grow linearly with N. A close rewrites the file that is there: it
// reads it, writes every key and saves. The table's size a list is a counter.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include "core/lists_file.h"
#include "platform/inifile.h"

namespace {

const QString kForm = QStringLiteral("Form");

// N lists as a user may remember them, made before the clock runs.
DiveLists makeLists(int count) {
    DiveLists lists;
    for (int n = 1; n <= count; ++n) {
        DiveLists::List list;
        list.name = QStringLiteral("List number %1").arg(n);
        list.heightDigits = QStringLiteral("001122");
        list.codes[0] = list.codes[1] = QStringLiteral("5253C");
        lists.append(list);
    }
    lists.setCurrent(QStringLiteral("1"));
    return lists;
}

// The lists without the first, as after deleting it: every list's keys change.
DiveLists withoutFirst(const DiveLists& lists) {
    DiveLists out;
    for (int n = 2; n <= lists.count(); ++n) out.append(lists.list(n));
    out.setCurrent(lists.current());
    return out;
}

void writeSettings(const QString& fileName, const DiveLists& lists) {
    platform::IniFile ini(fileName);
    ini.writeInteger(kForm, QStringLiteral("Left"), 212);
    ini.writeInteger(kForm, QStringLiteral("Top"), 96);
    writeDiveLists(ini, lists);
    ini.updateFile();
}

DiveLists readSettings(const QString& fileName) {
    platform::IniFile ini(fileName);
    benchmark::DoNotOptimize(ini.readInteger(kForm, QStringLiteral("Left"), 0));
    benchmark::DoNotOptimize(ini.readInteger(kForm, QStringLiteral("Top"), 0));
    return readDiveLists(ini);
}

qsizetype heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return qsizetype(info.uordblks + info.hblkhd);
}

struct SettingsFile {
    explicit SettingsFile(int count) : lists(makeLists(count)) {}
    DiveLists lists;
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("Tarnholt.Ini"));
};

void BM_WriteSettings(benchmark::State& state) {
    const SettingsFile file(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(file.fileName);
        state.ResumeTiming();
        writeSettings(file.fileName, file.lists);
    }
    state.SetComplexityN(state.range(0));
}

void BM_RewriteSettings(benchmark::State& state) {
    const SettingsFile file(int(state.range(0)));
    writeSettings(file.fileName, file.lists);
    for (auto _ : state) writeSettings(file.fileName, file.lists);
    state.SetComplexityN(state.range(0));
}

void BM_RewriteAfterDeletingTheFirstList(benchmark::State& state) {
    const SettingsFile file(int(state.range(0)));
    const DiveLists shifted = withoutFirst(file.lists);
    for (auto _ : state) {
        state.PauseTiming();
        writeSettings(file.fileName, file.lists);
        state.ResumeTiming();
        writeSettings(file.fileName, shifted);
    }
    state.SetComplexityN(state.range(0));
}

void BM_ReadSettings(benchmark::State& state) {
    const SettingsFile file(int(state.range(0)));
    writeSettings(file.fileName, file.lists);
    qsizetype tableBytes = 0;
    for (auto _ : state) {
        const qsizetype before = heapInUse();
        const DiveLists lists = readSettings(file.fileName);
        tableBytes = heapInUse() - before;
        benchmark::DoNotOptimize(lists.count());
    }
    state.counters["table_bytes_per_list"] = double(tableBytes) / double(state.range(0));
    state.SetComplexityN(state.range(0));
}

#define SETTINGS_BENCHMARK(name)        \
    BENCHMARK(name)                     \
        ->Arg(1000)                     \
        ->Arg(10000)                    \
        ->Arg(100000)                   \
        ->Unit(benchmark::kMillisecond) \
        ->Complexity(benchmark::oN)
SETTINGS_BENCHMARK(BM_ReadSettings);
SETTINGS_BENCHMARK(BM_RewriteSettings);
SETTINGS_BENCHMARK(BM_RewriteAfterDeletingTheFirstList);
SETTINGS_BENCHMARK(BM_WriteSettings);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
