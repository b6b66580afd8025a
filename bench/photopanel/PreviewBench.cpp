// The preview of a 6000 x 4000 JPEG: decoded at the preview's size (the JPEG decoder scales
// while decoding) against the full decode, and the time until the worker delivers it.
//
//   photopanel_bench [--benchmark_...]   (MBT_BENCH_PREVIEW: the picture's folder, default
//                                         /tmp/mbt-preview-bench)

#include "app/photopanel/PreviewLoader.h"
#include "platform/picture/Allocator.h"
#include "pluginapi/PhotoNode.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>

namespace {

constexpr QSize PictureSize(6000, 4000);
// The preview panel's width at design, at one and two device pixels per point.
constexpr QSize PreviewBounds(185, 140);
constexpr QSize PreviewBoundsHiDpi(370, 280);

// A camera-like picture: smooth light over the frame with fine grain, so the coded data is as
// dense as a real photo's; made once and reused.
const QString& Photo()
{
    static const QString path = [] {
        const QString folder = qEnvironmentVariable("MBT_BENCH_PREVIEW", QStringLiteral("/tmp/mbt-preview-bench"));
        QDir().mkpath(folder);
        const QString file = folder + QStringLiteral("/camera-6000x4000.jpg");
        if (QImageReader(file).size() == PictureSize)
            return file;
        QImage image(PictureSize, QImage::Format_RGB32);
        QRandomGenerator grain(2004);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const int noise = int(grain.bounded(24u));
                line[x] = qRgb((x * 255 / image.width() + noise) & 0xFF, (y * 255 / image.height() + noise) & 0xFF,
                               ((x + y) / 40 + noise) & 0xFF);
            }
        }
        if (!image.save(file, "jpeg", 92))
            qFatal("cannot write %s", qPrintable(file));
        return file;
    }();
    return path;
}

void FullDecode(benchmark::State& state)
{
    for (auto _ : state) {
        const QImage image = QImageReader(Photo()).read();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(FullDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

void PreviewDecode(benchmark::State& state)
{
    const QSize bounds = state.range(0) ? PreviewBoundsHiDpi : PreviewBounds;
    const quint8 rotation = quint8(state.range(1));
    for (auto _ : state) {
        const QImage image = LoadPreviewPicture(Photo(), rotation, bounds);
        if (image.isNull())
            state.SkipWithError("the preview did not load");
        benchmark::DoNotOptimize(image.constBits());
    }
}
// Args: hi-dpi bounds, rotation code (3: a quarter turn, done losslessly before decoding).
BENCHMARK(PreviewDecode)->Args({0, RotateNone})->Args({1, RotateNone})->Args({0, RotateRight})
    ->Unit(benchmark::kMillisecond)->UseRealTime();

// From the request on the UI thread to the picture back there, as the preview sees it.
void PreviewShown(benchmark::State& state)
{
    TPreviewLoader loader;
    QEventLoop loop;
    QObject::connect(&loader, &TPreviewLoader::Loaded, &loop, &QEventLoop::quit);
    for (auto _ : state) {
        loader.Request(Photo(), RotateNone, PreviewBounds);
        loop.exec();
    }
}
BENCHMARK(PreviewShown)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    TuneAllocatorForTurns();  // as the program does
    QGuiApplication app(argc, argv);  // picture plug-ins need the application object
    benchmark::Initialize(&argc, argv);
    Photo();  // made before any timing
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
