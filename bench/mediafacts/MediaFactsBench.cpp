// The date (GetPhotoDate) and the size (the W and H lines of a name) of each kind of file,
// per file, against one exiftool run over the same files for the same facts.
//
//   mediafacts_bench [--benchmark_...]   (MBT_BENCH_PHOTOS: the JPEG set's folder, as for
//                                         photofacts_bench; the other kinds are made beside it)

#include "app/tools/PhotoFacts.h"
#include "bench/photofacts/PhotoSet.h"
#include "platform/regional/RegionalSettings.h"
#include "plugins/rename/formula/VariableSubstitution.h"
#include "tests/platform/exif/DeviceFixtures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <benchmark/benchmark.h>

namespace {

constexpr int FilesPerKind = 200;

// Copies of one file a device would write, made once beside the JPEG set: a phone's 12 MP
// HEIC is much larger, but what is read is its boxes, whose layout does not grow with it.
QStringList KindSet(const QString& extension)
{
    const QDir folder(QFileInfo(BenchPhotos().first()).dir().filePath(QStringLiteral("kind-") + extension));
    QDir().mkpath(folder.path());
    const QString first = folder.filePath(QStringLiteral("IMG_0000.") + extension);
    if (!QFileInfo::exists(first)) {
        PhotoMetadata metadata;
        metadata.exif = {{"Exif.Image.Make", "Apple"}, {"Exif.Image.Model", "iPhone 12"},
                         {"Exif.Photo.DateTimeOriginal", "2021:05:06 12:34:56"}};
        const QDateTime created(QDate(2021, 5, 6), QTime(10, 34, 56), Qt::UTC);
        if (extension == QLatin1String("dng"))
            WriteDng(first, metadata, {1600, 1200});
        else if (extension == QLatin1String("mp4") || extension == QLatin1String("mov"))
            WriteVideo(first, created, {1280, 720}, 3.0);
        else
            WriteHeif(first, metadata, {1600, 1200});
    }
    QStringList files{first};
    for (int i = 1; i < FilesPerKind; ++i) {
        files.append(folder.filePath(QStringLiteral("IMG_%1.").arg(i, 4, 10, QLatin1Char('0')) + extension));
        if (!QFileInfo::exists(files.last()))
            QFile::copy(first, files.last());
    }
    return files;
}

QStringList Files(const benchmark::State& state)
{
    static const char* const kinds[] = {"jpg", "heic", "avif", "dng", "mp4", "mov"};
    const QString extension = QLatin1String(kinds[state.range(0)]);
    return extension == QLatin1String("jpg") ? BenchPhotos() : KindSet(extension);
}

double ExiftoolSeconds(const QStringList& tags, const QStringList& files)
{
    QElapsedTimer timer;
    timer.start();
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(QStringLiteral("exiftool"), QStringList{"-q", "-s3"} + tags + files);
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        qFatal("exiftool failed");
    return timer.nsecsElapsed() / 1e9;
}

// Times Fact over every file of the kind, and exiftool over the same files for Tags.
template <class Fact>
void PerFile(benchmark::State& state, const QStringList& tags, Fact fact)
{
    const QStringList files = Files(state);
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        for (const QString& file : files)
            fact(file);
        const double seconds = timer.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        ours += seconds;
        theirs += ExiftoolSeconds(tags, files);
    }
    const double perFile = ours / state.iterations() / files.size();
    const double exiftool = theirs / state.iterations() / files.size();
    state.counters["ours_us"] = perFile * 1e6;
    state.counters["exiftool_us"] = exiftool * 1e6;
    state.counters["ratio"] = exiftool / perFile;
    state.SetLabel(QFileInfo(files.first()).suffix().toStdString() + " x" + std::to_string(files.size()));
}

void Dates(benchmark::State& state)
{
    PerFile(state, {QStringLiteral("-DateTimeOriginal"), QStringLiteral("-CreateDate")},
            [](const QString& file) { benchmark::DoNotOptimize(GetPhotoDate(file)); });
}

void Sizes(benchmark::State& state)
{
    const RegionalSettings rs = RegionalSettings::French();
    const QSet<QString> operands = {QStringLiteral("W"), QStringLiteral("H")};
    PerFile(state, {QStringLiteral("-ImageSize")},
            [&](const QString& file) { benchmark::DoNotOptimize(SourceLines(file, rs, &operands, false)); });
}

}  // namespace

BENCHMARK(Dates)->DenseRange(0, 5)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Sizes)->DenseRange(0, 5)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
