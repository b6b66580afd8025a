// GetPhotoDate against exiftool and RotateFile against jpegtran, on the same photos and in one
// run: each benchmark times both sides and reports the ratio.
//
//   photofacts_bench [--benchmark_...]   (MBT_BENCH_PHOTOS: the set's folder, default
//                                         /tmp/mbt-photofacts-bench; MBT_BENCH_TURNS: files
//                                         turned per side, default 300)

#include "app/tools/PhotoFacts.h"
#include "app/tools/RotateImage.h"
#include "bench/photofacts/PhotoSet.h"
#include "platform/picture/Allocator.h"
#include "pluginapi/PhotoNode.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <benchmark/benchmark.h>

namespace {

const QStringList& Photos() { return BenchPhotos(); }

int TurnCount()
{
    const int asked = qEnvironmentVariableIntValue("MBT_BENCH_TURNS");
    return qMin(BenchPhotoCount, asked > 0 ? asked : 300);
}

QString OutputFolder()
{
    static const QString folder = [] {
        const QString path = QFileInfo(Photos().first()).dir().filePath(QStringLiteral("turned"));
        QDir().mkpath(path);
        return path;
    }();
    return folder;
}

double RunSeconds(const QString& program, const QStringList& arguments)
{
    QElapsedTimer timer;
    timer.start();
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        qFatal("%s failed", qPrintable(program));
    return timer.nsecsElapsed() / 1e9;
}

void SetRatio(benchmark::State& state, double oursPerFile, double theirsPerFile, const char* theirs)
{
    state.counters["ours_ms"] = oursPerFile * 1e3;
    state.counters[std::string(theirs) + "_ms"] = theirsPerFile * 1e3;
    state.counters["ratio"] = theirsPerFile / oursPerFile;
}

// Every photo's date in-process, against one exiftool run over the same files.
void GetPhotoDateVsExiftool(benchmark::State& state)
{
    const QStringList& photos = Photos();
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        double sum = 0;
        for (const QString& photo : photos)
            sum += GetPhotoDate(photo);
        benchmark::DoNotOptimize(sum);
        const double seconds = timer.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        ours += seconds;
        theirs += RunSeconds(QStringLiteral("exiftool"), QStringList{"-q", "-s3", "-DateTimeOriginal"} + photos);
    }
    SetRatio(state, ours / state.iterations() / photos.size(), theirs / state.iterations() / photos.size(),
             "exiftool");
}
BENCHMARK(GetPhotoDateVsExiftool)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Output names for one side; the files are removed (untimed) so both sides write new files,
// as a generation run does.
QStringList FreshOutputs(const QString& side, qsizetype count)
{
    QStringList outputs;
    for (qsizetype i = 0; i < count; ++i) {
        outputs.append(OutputFolder() + QStringLiteral("/%1_%2.jpg").arg(side).arg(i));
        QFile::remove(outputs.last());
    }
    return outputs;
}

// A quarter turn with the orientation reset, against jpegtran's turn alone, file by file.
void RotateFileVsJpegtran(benchmark::State& state)
{
    const QStringList photos = Photos().mid(0, TurnCount());
    const TMainMessages messages;
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QStringList outputs = FreshOutputs(QStringLiteral("ours"), photos.size());
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < photos.size(); ++i)
            if (!RotateFile(photos[i], outputs[i], RotateRight, messages))
                qFatal("no turn");
        const double seconds = timer.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        ours += seconds;

        state.PauseTiming();
        outputs = FreshOutputs(QStringLiteral("jpegtran"), photos.size());
        state.ResumeTiming();
        timer.restart();
        for (int i = 0; i < photos.size(); ++i)
            RunSeconds(QStringLiteral("jpegtran"),
                       {"-rotate", "90", "-trim", "-copy", "all", "-outfile", outputs[i], photos[i]});
        theirs += timer.nsecsElapsed() / 1e9;
    }
    SetRatio(state, ours / state.iterations() / photos.size(), theirs / state.iterations() / photos.size(),
             "jpegtran");
    QDir(OutputFolder()).removeRecursively();  // a gigabyte of turned copies nobody needs
}
BENCHMARK(RotateFileVsJpegtran)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv)
{
    TuneAllocatorForTurns();  // as the program does
    QGuiApplication app(argc, argv);  // picture plug-ins need the application object
    benchmark::Initialize(&argc, argv);
    Photos();  // generated before any timing
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
