// The file list showing a folder of camera-sized files of one kind: the time from opening the
// folder to the first screen of thumbnails, with the thumbnail cache empty (cold) and filled
// by the previous run (warm), and the longest the event loop went without turning meanwhile.
// The kinds: 500 JPEGs of 1600 x 1200, and 100 each of HEICs of 1600 x 1200 (without and with
// a stored thumbnail of 320 pixels), DNGs whose preview is 1024 x 768, and MP4 clips of
// 1280 x 720 lasting 10 s. The cache lives in a
// temporary XDG_CACHE_HOME; the page cache is dropped before cold runs when the bench may
// (root). The files are made once and kept for the next runs.
//
//   QT_QPA_PLATFORM=offscreen explorer_bench [runs] [kinds]   (kinds: jpeg,jpegthumb,heic,heicthumb,dng,mp4
//       by default; MBT_BENCH_EXPLORER: the folder of the kinds' folders, default /tmp/mbt-explorer-bench)

#include "app/explorer/ExplorerPanes.h"
#include "app/explorer/ThumbnailModel.h"
#include "app/i18n/MainMessages.h"
#include "bench/support/FileCache.h"
#include "tests/platform/exif/DeviceFixtures.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListView>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {

// A smooth picture with detail, so decoding does a camera picture's work; the I-th of a set
// differs by a coloured square.
QImage Photo(QSize size, int i)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb((x * 255) / image.width(), (y * 255) / image.height(), ((x ^ y) * 7) & 255);
    }
    QPainter(&image).fillRect(QRect((i * 37) % (size.width() - 100), (i * 53) % (size.height() - 100), 100, 100),
                              QColor::fromHsv(i % 360, 200, 220));
    return image;
}

struct TKind {
    const char* name;
    const char* extension;
    int count;
    void (*write)(const QString& path, int i);
};

const TKind Kinds[] = {
    {"jpeg", "jpg", 500, [](const QString& path, int i) { WritePhoto(path, MakeJpeg(Photo({1600, 1200}, i))); }},
    // As cameras store them: with a 160 x 120 EXIF thumbnail of the picture.
    {"jpegthumb", "jpg", 500,
     [](const QString& path, int i) {
         const QImage photo = Photo({1600, 1200}, i);
         PhotoMetadata metadata;
         metadata.exif = {{"Exif.Image.Make", "Canon"}};
         metadata.thumbnail = MakeJpeg(photo.scaled(160, 120, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
         WritePhoto(path, MakeJpeg(photo), metadata);
     }},
    {"heic", "heic", 100, [](const QString& path, int) { WriteHeif(path, {}, {1600, 1200}); }},
    // As phones store them: with a thumbnail of 320 pixels.
    {"heicthumb", "heic", 100,
     [](const QString& path, int i) {
         const QImage photo = Photo({1600, 1200}, i);
         WritePhoneHeif(path, photo, 1, photo, 320);
     }},
    {"dng", "dng", 100, [](const QString& path, int) { WriteDng(path, {}, {1024, 768}); }},
    {"mp4", "mp4", 100, [](const QString& path, int) { WriteVideo(path, QDateTime(), {1280, 720}, 10.0); }},
};

QString MakeFiles(const TKind& kind)
{
    const QString folder = qEnvironmentVariable("MBT_BENCH_EXPLORER", QStringLiteral("/tmp/mbt-explorer-bench")) + u'/'
        + QLatin1String(kind.name);
    QDir().mkpath(folder);
    for (int i = 0; i < kind.count; ++i) {
        const QString path =
            folder + QStringLiteral("/IMG_%1.").arg(i, 4, 10, QLatin1Char('0')) + QLatin1String(kind.extension);
        if (!QFile::exists(path))
            kind.write(path, i);
    }
    return folder;
}

struct TRun {
    double firstScreenMs;
    double longestStallMs;
    int thumbnails;
};

// Opens Folder in fresh panes and waits until every row on screen has its thumbnail.
TRun FirstScreen(const QString& folder)
{
    TMainMessages messages;
    TExplorerPanes panes(messages);
    panes.resize(1000, 500);
    panes.show();
    panes.SetCurrentFolder(QDir::homePath());
    QCoreApplication::processEvents();

    QElapsedTimer clock, tick;
    double stall = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        stall = std::max(stall, tick.nsecsElapsed() / 1e6);
        tick.restart();
    });
    ticker.start(1);
    clock.start();
    tick.start();
    panes.SetCurrentFolder(folder);
    const QListView& list = *panes.LstFichier;
    TThumbnailModel& model = *panes.FileModel();
    const auto done = [&] {
        const auto [first, last] = VisibleRows(list);
        if (first < 0)
            return false;
        for (int row = first; row <= last; ++row)
            if (model.Thumbnail(model.Files()->filePath(model.mapToSource(model.index(row, 0, list.rootIndex()))))
                    .isNull())
                return false;
        return true;
    };
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    const double elapsed = clock.nsecsElapsed() / 1e6;
    const auto [first, last] = VisibleRows(list);
    return {elapsed, stall, last - first + 1};
}

void Report(const QString& name, const char* state, std::vector<TRun> runs)
{
    std::sort(runs.begin(), runs.end(), [](const TRun& a, const TRun& b) { return a.firstScreenMs < b.firstScreenMs; });
    std::printf("%-5s %-5s first screen (%d thumbnails): median %.0f ms, best %.0f ms, worst %.0f ms; longest stall %.0f ms\n",
                qPrintable(name), state, runs.front().thumbnails, runs[runs.size() / 2].firstScreenMs,
                runs.front().firstScreenMs, runs.back().firstScreenMs,
                std::max_element(runs.begin(), runs.end(), [](const TRun& a, const TRun& b) {
                    return a.longestStallMs < b.longestStallMs;
                })->longestStallMs);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    const QStringList wanted = QString::fromLocal8Bit(argc > 2 ? argv[2] : "jpeg,jpegthumb,heic,heicthumb,dng,mp4").split(u',');
    QTemporaryDir cacheHome;
    qputenv("XDG_CACHE_HOME", cacheHome.path().toUtf8());
    bool dropped = false;
    for (const TKind& kind : Kinds) {
        if (!wanted.contains(QLatin1String(kind.name)))
            continue;
        const QString folder = MakeFiles(kind);
        std::printf("%d %s files in %s\n", kind.count, kind.name, qPrintable(folder));
        std::vector<TRun> cold, warm;
        for (int i = 0; i < runs; ++i) {
            QDir(cacheHome.path() + QStringLiteral("/thumbnails")).removeRecursively();
            dropped = DropFileCache();
            cold.push_back(FirstScreen(folder));
            warm.push_back(FirstScreen(folder));
        }
        Report(QLatin1String(kind.name), "cold", cold);
        Report(QLatin1String(kind.name), "warm", warm);
    }
    std::printf("page cache %s before cold runs\n", dropped ? "dropped" : "kept (not root)");
    return 0;
}
