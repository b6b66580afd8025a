// GetPhotoDate against exiftool and RotateFile against jpegtran, on the same photos and in one
// run: each benchmark times both sides and reports the ratio. GetPhotoTimeBySource times the
// date rule's later sources on JPEGs without an EXIF date (XMP, file name, JSON sidecar, the
// file's time).
//
//   photofacts_bench [--benchmark_...]   (MBT_BENCH_PHOTOS: the set's folder, default
//                                         /tmp/mbt-photofacts-bench; MBT_BENCH_TURNS: files
//                                         turned per side, default 300)

#include "app/tools/PhotoFacts.h"
#include "app/tools/RotateImage.h"
#include "bench/photofacts/PhotoSet.h"
#include "platform/picture/Allocator.h"
#include "pluginapi/PhotoNode.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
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

// 200 camera-sized JPEGs without EXIF, dated only by the source Kind names, made once.
QStringList UndatedPhotos(const QString& kind)
{
    const QString folder = QFileInfo(Photos().first()).dir().filePath(QStringLiteral("undated-") + kind);
    QStringList files;
    static const QByteArray plain = [] {
        QByteArray data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        QImage(Photos().first()).save(&buffer, "jpeg", 90);  // Qt writes no EXIF
        return data;
    }();
    QDir().mkpath(folder);
    for (int i = 0; i < 200; ++i) {
        const QString name = kind == QLatin1String("filename") ? QStringLiteral("IMG_20210506_123456_%1.jpg").arg(i)
                                                                : QStringLiteral("photo_%1.jpg").arg(i);
        files.append(folder + QLatin1Char('/') + name);
        if (QFileInfo::exists(files.last()))
            continue;
        QByteArray bytes = plain;
        if (kind == QLatin1String("xmp")) {
            const QByteArray packet =
                QByteArray("http://ns.adobe.com/xap/1.0/", 29)
                + "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
                  "<rdf:Description rdf:about=\"\" xmlns:exif=\"http://ns.adobe.com/exif/1.0/\" "
                  "exif:DateTimeOriginal=\"2021-05-06T12:34:56\"/></rdf:RDF></x:xmpmeta>";
            const int length = int(packet.size()) + 2;
            bytes.insert(2, QByteArray("\xFF\xE1", 2) + char(length >> 8) + char(length & 0xFF) + packet);
        }
        QFile file(files.last());
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(files.last()));
        if (kind == QLatin1String("sidecar")) {
            QFile sidecar(files.last() + QStringLiteral(".json"));
            if (!sidecar.open(QIODevice::WriteOnly) || sidecar.write(R"({"photoTakenTime":{"timestamp":"1620304496"}})") < 0)
                qFatal("cannot write the sidecar of %s", qPrintable(files.last()));
        }
    }
    return files;
}

void GetPhotoTimeBySource(benchmark::State& state)
{
    static const char* const kinds[] = {"xmp", "filename", "sidecar", "filetime"};
    const QString kind = QLatin1String(kinds[state.range(0)]);
    state.SetLabel(kind.toStdString());
    const QStringList photos = UndatedPhotos(kind);
    for (auto _ : state)
        for (const QString& photo : photos)
            if (DateSourceWord(GetPhotoTime(photo).source) != kind)
                state.SkipWithError("a photo was dated by another source");
    // Seconds per photo.
    state.counters["per_file"] = benchmark::Counter(double(photos.size()), benchmark::Counter::kIsIterationInvariantRate
                                                                               | benchmark::Counter::kInvert);
}
BENCHMARK(GetPhotoTimeBySource)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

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
