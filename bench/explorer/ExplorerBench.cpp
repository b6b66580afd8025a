// The file list showing a folder of 500 camera-sized JPEGs (1600 x 1200): the time from
// opening the folder to the first screen of thumbnails, with the thumbnail cache empty (cold)
// and filled by the previous run (warm), and the longest the event loop went without turning
// meanwhile. The cache lives in a temporary XDG_CACHE_HOME; the page cache is dropped before
// cold runs when the bench may (root).
//
//   QT_QPA_PLATFORM=offscreen explorer_bench [runs]   (MBT_BENCH_EXPLORER: the photos' folder,
//                                                      default /tmp/mbt-explorer-bench)

#include "app/explorer/ExplorerPanes.h"
#include "app/explorer/ThumbnailModel.h"
#include "app/i18n/MainMessages.h"
#include "bench/support/FileCache.h"
#include "tests/platform/exif/PhotoFixtures.h"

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

constexpr int PhotoCount = 500;

QString MakePhotos()
{
    const QString folder = qEnvironmentVariable("MBT_BENCH_EXPLORER", QStringLiteral("/tmp/mbt-explorer-bench"));
    QDir().mkpath(folder);
    // A smooth picture with detail, so decoding does a camera picture's work.
    QImage base(1600, 1200, QImage::Format_RGB32);
    for (int y = 0; y < base.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(base.scanLine(y));
        for (int x = 0; x < base.width(); ++x)
            line[x] = qRgb((x * 255) / 1600, (y * 255) / 1200, ((x ^ y) * 7) & 255);
    }
    for (int i = 0; i < PhotoCount; ++i) {
        const QString path = folder + QStringLiteral("/IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
        if (QFile::exists(path))
            continue;
        QImage image = base;
        QPainter(&image).fillRect(QRect((i * 37) % 1500, (i * 53) % 1100, 100, 100), QColor::fromHsv(i % 360, 200, 220));
        WritePhoto(path, MakeJpeg(image));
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

void Report(const char* name, std::vector<TRun> runs)
{
    std::sort(runs.begin(), runs.end(), [](const TRun& a, const TRun& b) { return a.firstScreenMs < b.firstScreenMs; });
    std::printf("%-6s first screen (%d thumbnails): median %.0f ms, best %.0f ms, worst %.0f ms; longest stall %.0f ms\n",
                name, runs.front().thumbnails, runs[runs.size() / 2].firstScreenMs, runs.front().firstScreenMs,
                runs.back().firstScreenMs,
                std::max_element(runs.begin(), runs.end(), [](const TRun& a, const TRun& b) {
                    return a.longestStallMs < b.longestStallMs;
                })->longestStallMs);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    const QString folder = MakePhotos();
    QTemporaryDir cacheHome;
    qputenv("XDG_CACHE_HOME", cacheHome.path().toUtf8());
    std::printf("%d JPEGs of 1600 x 1200 in %s\n", PhotoCount, qPrintable(folder));

    std::vector<TRun> cold, warm;
    bool dropped = false;
    for (int i = 0; i < runs; ++i) {
        QDir(cacheHome.path() + QStringLiteral("/thumbnails")).removeRecursively();
        dropped = DropFileCache();
        cold.push_back(FirstScreen(folder));
        warm.push_back(FirstScreen(folder));
    }
    std::printf("page cache %s before cold runs\n", dropped ? "dropped" : "kept (not root)");
    Report("cold", cold);
    Report("warm", warm);
    return 0;
}
