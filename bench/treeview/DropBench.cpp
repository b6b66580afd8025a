// Drops a folder of photos from another program onto a project shown in a tree view, with the
// real PlgMBTRen bound, and prints the time until the tree has settled (nodes made, recounted,
// drawn) and the longest time the event loop was held (the largest gap between the turns of a
// 0 ms repeating timer). A second row binds a stand-in plug-in whose defaults and sizes cost
// nothing, which leaves the host's own share.
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DMBT_BUILD_BENCH=ON -DMBT_BUILD_TESTS=OFF
//   cmake --build build-bench --target drop_bench PlgMBTRen
//   build-bench/bin/drop_bench [photos] [folders] [runs]

#include "app/mainwindow/PhotoTreeModel.h"
#include "app/pluginhost/PluginManager.h"
#include "app/treeview/FileStates.h"
#include "app/treeview/NodeLook.h"
#include "app/treeview/TreeDrop.h"
#include "app/treeview/ViewKeeper.h"
#include "bench/treeview/RenamePlugin.h"
#include "tests/app/project/FakePlugin.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QUrl>
#include <cstdio>
#include <sys/resource.h>

namespace {

// Photos of a few bytes spread evenly over Folders sub-folders of Top.
void MakePhotos(const QString& top, int photos, int folders)
{
    for (int f = 0; f < folders; ++f)
        QDir().mkpath(QStringLiteral("%1/folder%2").arg(top).arg(f, 4, 10, QLatin1Char('0')));
    for (int p = 0; p < photos; ++p) {
        QFile file(QStringLiteral("%1/folder%2/IMG_%3.jpg").arg(top).arg(p % folders, 4, 10, QLatin1Char('0')).arg(p, 6, 10, QLatin1Char('0')));
        if (file.open(QIODevice::WriteOnly))
            file.write("\xFF\xD8\xFF\xD9", 4);
    }
}

double CpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

struct TRun {
    double SettleMs = 0;
    double CpuMs = 0;
    double LongestStallMs = 0;
    int Turns = 0;
    qint64 Photos = 0;
};

TRun DropOnce(TProject& project, ITesseraPlugIn* plugin, IRecountControl* recount, QTreeView& view,
              TTreeDrop& drop, const QString& top)
{
    project.AttachPlugin(plugin, recount);
    project.RefreshSpaceLimits();
    project.AddRootPhotoNode();
    project.RecountProject();
    QCoreApplication::processEvents();

    TRun run;
    QElapsedTimer clock, turn;
    QTimer beat;
    beat.setInterval(0);
    QObject::connect(&beat, &QTimer::timeout, [&] {
        run.LongestStallMs = std::max(run.LongestStallMs, double(turn.nsecsElapsed()) / 1e6);
        ++run.Turns;
        turn.restart();
    });
    bool settled = false;
    const QMetaObject::Connection done = QObject::connect(&drop, &TTreeDrop::Finished, [&] { settled = true; });
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(top)});
    double cpuStart = 0;
    QTimer::singleShot(0, [&] {
        cpuStart = CpuMs();
        clock.start();
        turn.start();
        beat.start();
        drop.Drop(&data, TDropMode::OnNode, project.ProjectRoot());
    });
    while (!settled)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    view.viewport()->repaint();  // the settled tree drawn once
    run.SettleMs = double(clock.nsecsElapsed()) / 1e6;
    run.CpuMs = CpuMs() - cpuStart;
    // The turn that drew the tree counts too.
    QCoreApplication::processEvents();
    beat.stop();
    QObject::disconnect(done);
    run.Photos = project.Gauge().Photos;
    return run;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int photos = argc > 1 ? std::atoi(argv[1]) : 20000;
    const int folders = argc > 2 ? std::atoi(argv[2]) : 500;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 3;

    TPluginManager manager;
    QWidget window;
    manager.LoadPlugins(QCoreApplication::applicationDirPath(), &window);
    ITesseraPlugIn* plugin = RenamePlugin(manager);
    FakePlugin standIn;
    if (!plugin)
        return 1;

    QTemporaryDir dir;
    const QString top = dir.filePath(QStringLiteral("Photos"));
    MakePhotos(top, photos, folders);

    TMainMessages messages;
    TProject project(messages, RegionalSettings::French());
    auto* view = new QTreeView(&window);
    view->setUniformRowHeights(true);
    auto* model = new TPhotoTreeModel(project, &window);
    view->setModel(model);
    TFileStates states;
    TNodeLook look(project, states);
    model->SetLook(&look);
    TTreeDrop drop(project, messages, &window, {});
    model->SetDrop(&drop);
    new TViewKeeper(view, project.Tree(), states);
    QObject::connect(model, &TPhotoTreeModel::ExpandIndex, view, &QTreeView::expand);
    window.resize(400, 600);
    view->resize(400, 600);
    window.show();

    std::printf("drop of %d photos in %d folders, slices of %lld ms\n", photos, folders,
                qlonglong(drop.SliceBudget.count()));
    for (auto [name, bound, recount] : {std::tuple{"PlgMBTRen", plugin, manager.RecountControlOf(plugin)},
                                        std::tuple{"stand-in", static_cast<ITesseraPlugIn*>(&standIn),
                                                   static_cast<IRecountControl*>(nullptr)}})
        for (int r = 0; r < runs; ++r) {
            const TRun run = DropOnce(project, bound, recount, *view, drop, top);
            std::printf("%s run %d: settled in %.0f ms (%.0f ms CPU), longest stall %.1f ms, %d event-loop turns, "
                        "%lld photos counted\n",
                        name, r + 1, run.SettleMs, run.CpuMs, run.LongestStallMs, run.Turns, qlonglong(run.Photos));
        }
    view->setModel(nullptr);
    delete model;
    project.AttachPlugin(nullptr);
    manager.UnloadAll();
    return 0;
}
