// Writing and reading the settings file of N lists (eight keys each) through
// IniFile, as a close and a start do; all must grow linearly with N. A close
// rewrites the file that is there: it reads it, writes every key and saves.
#include "platform/inifile.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

const QString kForm = QStringLiteral("Form");
const QString kLists = QStringLiteral("DiveLists");

// The keys and values of N lists, made before the clock runs so that only IniFile is timed.
struct Lists {
    explicit Lists(int count) {
        for (int n = 1; n <= count; ++n) {
            keys.push_back(QStringLiteral("Name%1").arg(n));
            values.push_back(QStringLiteral("List number %1").arg(n));
            keys.push_back(QStringLiteral("Height%1").arg(n));
            values.push_back(QStringLiteral("001122"));
            for (int k = 1; k <= 6; ++k) {
                keys.push_back(QStringLiteral("Dive%1-%2").arg(n).arg(k));
                values.push_back(k <= 2 ? QStringLiteral("5253C") : QString());
            }
        }
    }
    int count() const { return int(keys.size() / 8); }
    std::vector<QString> keys;
    std::vector<QString> values;
};

void writeLists(const QString& fileName, const Lists& lists) {
    platform::IniFile ini(fileName);
    ini.writeInteger(kForm, QStringLiteral("Left"), 212);
    ini.writeInteger(kForm, QStringLiteral("Top"), 96);
    ini.writeInteger(kLists, QStringLiteral("Count"), lists.count());
    ini.writeString(kLists, QStringLiteral("Last"), QStringLiteral("1"));
    for (size_t i = 0; i < lists.keys.size(); ++i) ini.writeString(kLists, lists.keys[i], lists.values[i]);
    ini.updateFile();
}

qsizetype readLists(const QString& fileName, const Lists& lists) {
    platform::IniFile ini(fileName);
    qsizetype characters = ini.readInteger(kForm, QStringLiteral("Left"), 0);
    characters += ini.readInteger(kLists, QStringLiteral("Count"), 0);
    for (const QString& key : lists.keys) characters += ini.readString(kLists, key, QString()).size();
    return characters;
}

void BM_WriteSettings(benchmark::State& state) {
    const Lists lists(int(state.range(0)));
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("Tarnholt.Ini"));
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(fileName);
        state.ResumeTiming();
        writeLists(fileName, lists);
    }
    state.SetComplexityN(state.range(0));
}

void BM_RewriteSettings(benchmark::State& state) {
    const Lists lists(int(state.range(0)));
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("Tarnholt.Ini"));
    writeLists(fileName, lists);
    for (auto _ : state) writeLists(fileName, lists);
    state.SetComplexityN(state.range(0));
}

void BM_ReadSettings(benchmark::State& state) {
    const Lists lists(int(state.range(0)));
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("Tarnholt.Ini"));
    writeLists(fileName, lists);
    for (auto _ : state) benchmark::DoNotOptimize(readLists(fileName, lists));
    state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_WriteSettings)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_RewriteSettings)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_ReadSettings)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
