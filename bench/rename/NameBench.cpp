// New names per second of ComputeNewName on camera-sized JPEGs with EXIF (the photo-facts
// benchmark's set): every name reads the file's facts, EXIF block and picture header, as a
// run or a preview of many nodes does.
//
//   rename_names_bench [--benchmark_...]   (MBT_BENCH_PHOTOS: the set's folder, default
//                                           /tmp/mbt-photofacts-bench)

#include "bench/photofacts/PhotoSet.h"
#include "plugins/rename/formula/VariableSubstitution.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

const QStringList& Photos() { return BenchPhotos(); }

void Names(benchmark::State& state, const QString& formula, bool preview)
{
    const RegionalSettings rs = RegionalSettings::French();
    const QStringList& photos = Photos();
    const QString folder = QFileInfo(photos.first()).absolutePath();
    qsizetype i = 0;
    for (auto _ : state) {
        QStringList vars = {QStringLiteral("VAR1=Vacances")};
        benchmark::DoNotOptimize(
            ComputeNewNameCounted(folder, formula, photos[i], vars, i + 1, i + 1, preview, false, QString(), rs));
        i = (i + 1) % photos.size();
    }
    state.counters["names/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// The mask of a rename by date taken.
void BM_DateTaken(benchmark::State& state)
{
    Names(state, QStringLiteral("FormatDate(\"yyyymmdd_hhnnss\";DATETIMEORIGINAL)"), false);
}
// The same mask shown in the tree.
void BM_DateTakenPreview(benchmark::State& state)
{
    Names(state, QStringLiteral("FormatDate(\"yyyymmdd_hhnnss\";DATETIMEORIGINAL)"), true);
}
// A mask of file facts only.
void BM_NameAndCounter(benchmark::State& state) { Names(state, QStringLiteral("F+\"_\"+CP_DIR"), false); }
// Picture facts.
void BM_Dimensions(benchmark::State& state) { Names(state, QStringLiteral("F+\"_\"+W+\"x\"+H"), false); }

// The variable list alone.
void BM_Variables(benchmark::State& state)
{
    const RegionalSettings rs = RegionalSettings::French();
    const QStringList& photos = Photos();
    qsizetype i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(NameVariables(photos[i], {}, QString(), rs));
        i = (i + 1) % photos.size();
    }
    state.counters["lists/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_DateTaken);
BENCHMARK(BM_DateTakenPreview);
BENCHMARK(BM_NameAndCounter);
BENCHMARK(BM_Dimensions);
BENCHMARK(BM_Variables);

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);  // picture readers need the application object
    benchmark::Initialize(&argc, argv);
    Photos();  // generated before any timing
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
