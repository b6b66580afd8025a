// Sorting 10,000 photos by date taken and classifying them by day, with the file cache cold
// (dropped before each run, which needs root) and warm. Every fact read goes through a
// counting reader, so the figures show the file reads per photo.
//
//   organise_bench [--benchmark_...]   (MBT_BENCH_ORGANISE: the set's folder, default
//                                       /tmp/mbt-organise-bench)

#include "app/organise/Organise.h"
#include "app/project/Project.h"
#include "tests/app/project/FakePlugin.h"
#include "bench/support/FileCache.h"
#include "tests/platform/exif/PhotoFixtures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <unistd.h>

namespace {

constexpr int PhotoCount = 10000;
constexpr int Days = 100;

// Small JPEGs with a camera-like EXIF block, dates spread over Days days, in shuffled order.
const QStringList& Photos()
{
    static const QStringList photos = [] {
        const QString folder = qEnvironmentVariable("MBT_BENCH_ORGANISE", QStringLiteral("/tmp/mbt-organise-bench"));
        QDir().mkpath(folder);
        const QByteArray jpeg = MakeJpeg(QuadrantImage(64, 48));
        QStringList paths;
        for (int i = 0; i < PhotoCount; ++i) {
            const QString path = folder + QStringLiteral("/IMG_%1.jpg").arg(i, 5, 10, QLatin1Char('0'));
            paths << path;
            if (QFile::exists(path))
                continue;
            const int seconds = (i * 7919) % (Days * 86400);  // a fixed shuffle of the dates
            const QDateTime taken = QDateTime(QDate(2004, 5, 1), QTime(0, 0)).addSecs(seconds);
            PhotoMetadata metadata;
            const std::string date = taken.toString(QStringLiteral("yyyy:MM:dd HH:mm:ss")).toStdString();
            metadata.exif = {{"Exif.Image.Make", "Marrowby"},       {"Exif.Image.Model", "Bench"},
                             {"Exif.Image.Orientation", "1"},        {"Exif.Image.Software", "MarrowbyTools bench"},
                             {"Exif.Photo.DateTimeOriginal", date}, {"Exif.Photo.DateTimeDigitized", date}};
            WritePhoto(path, jpeg, metadata);
        }
        return paths;
    }();
    return photos;
}

// A project with every photo directly under the root.
struct TBenchProject {
    TMainMessages messages;
    FakePlugin plugin;
    TProject project{messages, RegionalSettings::French()};
    TBenchProject()
    {
        project.AttachPlugin(&plugin);
        TPhotoNode* root = project.AddRootPhotoNode();
        TTreeUpdate update(project.Tree());
        for (const QString& path : Photos())
            project.AddPhotoNode(path, root, TAttachMode::AddChildLast);
    }
};

template <class TRun>
void Measure(benchmark::State& state, bool cold, TRun run)
{
    if (cold && geteuid() != 0) {
        state.SkipWithError("cold cache needs root to write /proc/sys/vm/drop_caches");
        return;
    }
    qint64 reads = 0;
    TPhotoFactReader reader;
    reader.Date = [&reads](const QString& path) { ++reads; return GetPhotoDate(path); };
    for (auto _ : state) {
        state.PauseTiming();
        auto bench = std::make_unique<TBenchProject>();
        if (cold && !DropFileCache())
            state.SkipWithError("could not drop the file cache");
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        run(bench->project, reader);
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
    }
    state.counters["reads_per_photo"] = double(reads) / double(state.iterations()) / PhotoCount;
}

void SortByDate(benchmark::State& state)
{
    Measure(state, state.range(0) != 0, [](TProject& project, const TPhotoFactReader& reader) {
        SortProject(project, {project.ProjectRoot()}, TSortOptions{}, reader);
    });
}
BENCHMARK(SortByDate)->ArgName("cold")->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void ClassifyByDay(benchmark::State& state)
{
    Measure(state, state.range(0) != 0, [](TProject& project, const TPhotoFactReader& reader) {
        ClassifyProject(project, {project.ProjectRoot()}, TClassifyOptions{}, reader);
        if (project.ProjectRoot()->ChildCount() != Days)
            qFatal("expected %d day folders, got %d", Days, project.ProjectRoot()->ChildCount());
    });
}
BENCHMARK(ClassifyByDay)->ArgName("cold")->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Photos();  // generated before any timing
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
