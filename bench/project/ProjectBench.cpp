// Saves, reloads and recounts generated projects and prints the time of each step and the
// process's peak memory. Two plug-ins: the real PlgMBTRen loaded from the program's folder
// (its sizes come from the disk) and a stand-in whose sizes come from the values. Two shapes:
// photos spread over flat folders, and the same number of nodes in a chain of nested folders.
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DMBT_BUILD_BENCH=ON -DMBT_BUILD_TESTS=OFF
//   cmake --build build-bench --target project_bench PlgMBTRen
//   build-bench/bin/project_bench [photos] [folders] [deep nodes] [deep levels] [wide values]
// A count of 0 leaves its shape out.

#include "app/pluginhost/PluginManager.h"
#include "app/project/ProjectFile.h"
#include "platform/picture/Allocator.h"
#include "platform/xml/Xml.h"
#include "tests/app/project/FakePlugin.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

namespace {

// Answers like a plug-in whose sizes come from its values, not from the disk.
class StandInPlugin : public FakePlugin {
public:
    StandInPlugin()
    {
        FileType = QStringLiteral("Bench");
        DefaultFolderValues = QStringLiteral("FolderMask=(Défaut)\r\nFolderVars=");
        DefaultPhotoValues = QStringLiteral("FileMask=(Défaut)\r\nVAR1=Vacances\r\nVAR2=été");
        Warning = 1LL << 40;
        Maximum = 1LL << 41;
    }
    void GetNodeSize(const QString&, const QString& values, const QString&, bool isFolder, TNodeSize& size) override
    {
        size.Bytes = isFolder ? 0 : 2000000 + values.size();
        size.Count = isFolder ? 0 : 1;
    }
};

// The plug-in under test and its recount extension (nullptr for the stand-in).
struct TBenchPlugin {
    const char* Name;
    ITesseraPlugIn* Plugin;
    IRecountControl* Recount;
};

class BenchHost : public IProjectHost {
public:
    BenchHost(TProject& project, const TBenchPlugin& plugin) : m_project(project), m_plugin(plugin) {}
    QList<ITesseraPlugIn*> LoadedPlugins() const override { return {m_plugin.Plugin}; }
    void BindPlugin(ITesseraPlugIn* plugin) override
    {
        m_project.AttachPlugin(plugin, m_plugin.Recount);
        m_project.RefreshSpaceLimits();
    }
    int ShowMissingFiles(const QStringList& lines, TMissingFilesMode) override
    {
        std::fprintf(stderr, "unexpected: %lld missing files\n", qlonglong(lines.size()));
        return 0;
    }

private:
    TProject& m_project;
    TBenchPlugin m_plugin;
};

long PeakMemoryKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

double CpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// Wall-clock and CPU time (the CPU figure is steadier on a busy machine).
void Step(const char* name, const std::function<void()>& work)
{
    QElapsedTimer timer;
    const double cpu0 = CpuMs();
    timer.start();
    work();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    std::printf("  %-26s %9.1f ms (cpu %7.1f ms)   peak %7.1f MiB\n", name, ms, CpuMs() - cpu0,
                double(PeakMemoryKiB()) / 1024.0);
    std::fflush(stdout);
}

// Photo files, so the reload's missing-file check and the real plug-in's sizes have real work:
// Count files of about 2 MB spread over Folders disk folders (sparse: they take no disk space).
QStringList MakePhotoFiles(const QString& root, int count, int folders)
{
    QStringList paths;
    paths.reserve(count);
    for (int f = 0; f < folders; ++f) {
        const QString folder = root + QStringLiteral("/src/%1").arg(f);
        QDir().mkpath(folder);
        for (int p = f; p < count; p += folders) {
            const QString path = folder + QStringLiteral("/IMG_%1.jpg").arg(p, 6, 10, QLatin1Char('0'));
            QFile file(path);
            if (file.open(QIODevice::WriteOnly))
                file.resize(2000000 + p);
            paths << path;
        }
    }
    return paths;
}

// Folders nodes, each holding its share of the photos; Nested puts each folder inside the
// previous one instead of side by side under the project root. Wide: one photo holding that
// many values of its own, so one element of the file has as many attributes.
struct TShape {
    QString Name;
    int Folders = 0;
    bool Nested = false;
    int Wide = 0;
};

void BuildProject(TProject& project, const TShape& shape, const QStringList& photos)
{
    ITesseraPlugIn* plugin = project.Plugin();
    project.AddRootPhotoNode();
    TTreeUpdate update(project.Tree());
    TPhotoNode* parent = project.ProjectRoot();
    if (shape.Wide > 0) {
        QStringList values;
        for (int v = 0; v < shape.Wide; ++v)
            values << QStringLiteral("V%1=valeur %1").arg(v, 6, 10, QLatin1Char('0'));
        project.AddPhotoNode(photos.first(), parent, TAttachMode::AddChildLast)->Data.Values = values.join(QStringLiteral("\r\n"));
        return;
    }
    const int count = int(photos.size());
    for (int f = 0; f < shape.Folders; ++f) {
        TPhotoNode* folder = project.Tree().Insert(parent, TAttachMode::AddChildLast);
        const QString name = QStringLiteral("Dossier %1").arg(f);
        folder->Data.IsFolder = true;
        folder->Data.FileName = name;
        folder->Data.Values = plugin->GetDefaultNodeValues(true, name);
        folder->Data.CachedBytes = -1;
        for (int p = count * f / shape.Folders; p < count * (f + 1) / shape.Folders; ++p)
            project.AddPhotoNode(photos.at(p), folder, TAttachMode::AddChildLast);
        if (shape.Nested)
            parent = folder;
    }
}

void RunRow(const TBenchPlugin& plugin, const TShape& shape, const QStringList& photos, const QString& folder)
{
    std::printf("%s, %s\n", plugin.Name, qPrintable(shape.Name));
    TMainMessages messages;
    const QString path = folder + QStringLiteral("/bench.") + plugin.Plugin->GetFileExtension();
    {
        TProject project(messages, RegionalSettings::System());
        BenchHost host(project, plugin);
        TProjectFile file(project, &host);
        host.BindPlugin(plugin.Plugin);
        BuildProject(project, shape, photos);
        Step("save", [&] { file.SaveToProjectFile(path); });
    }
    TProject reloaded(messages, RegionalSettings::System());
    BenchHost host(reloaded, plugin);
    TProjectFile file(reloaded, &host);
    Step("reload (recount included)", [&] { file.ReadProjectFile(path); });
    if (shape.Wide > 0) {
        // The element tree's reader and writer, which the plug-in's walk and the templates use.
        std::unique_ptr<TXmlElement> parsed;
        Step("full XML reader", [&] { parsed = Xml::ParseBytes(Xml::ReadFile(path)); });
        Step("element tree written", [&] { Xml::WriteDocument(*parsed); });
    }
    reloaded.InvalidateAllSizes();
    Step("recount from scratch", [&] { reloaded.RecountProject(); });
    std::printf("  gauge: %s\n", qPrintable(reloaded.Gauge().Caption));
    reloaded.AttachPlugin(nullptr);
}

} // namespace

int main(int argc, char** argv)
{
    TuneAllocatorForTurns();  // as the program does
    // The real plug-in makes its forms as widgets; no screen is needed for that.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int photos = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int folders = argc > 2 ? std::atoi(argv[2]) : 1000;
    const int deepNodes = argc > 3 ? std::atoi(argv[3]) : 100000;
    const int deepLevels = argc > 4 ? std::atoi(argv[4]) : 1000;
    const int wide = argc > 5 ? std::atoi(argv[5]) : 100000;

    QTemporaryDir dir;
    // MBT_BENCH_KEEP=1 keeps the photos and the saved projects for a profiler.
    if (qEnvironmentVariableIsSet("MBT_BENCH_KEEP")) {
        dir.setAutoRemove(false);
        std::printf("files kept in %s\n", qPrintable(dir.path()));
    }
    const QStringList paths = MakePhotoFiles(dir.path(), std::max({photos, deepNodes - deepLevels, 1}), std::max(folders, 1));
    QList<TShape> shapes;
    QList<QStringList> shapePhotos;
    if (photos > 0) {
        shapes << TShape{QStringLiteral("%1 photos in %2 folders").arg(photos).arg(folders), folders, false};
        shapePhotos << paths.mid(0, photos);
    }
    if (deepNodes > 0) {
        shapes << TShape{QStringLiteral("%1 nodes nested %2 deep").arg(deepNodes).arg(deepLevels), deepLevels, true};
        shapePhotos << paths.mid(0, deepNodes - deepLevels);
    }
    if (wide > 0) {
        shapes << TShape{QStringLiteral("one photo with %1 values").arg(wide), 0, false, wide};
        shapePhotos << paths.mid(0, 1);
    }

    TPluginManager manager;
    manager.LoadPlugins(QCoreApplication::applicationDirPath(), nullptr);
    StandInPlugin standIn;
    QList<TBenchPlugin> plugins;
    for (ITesseraPlugIn* plugin : manager.Plugins())
        if (manager.FileOf(plugin).contains(QLatin1String("PlgMBTRen")))
            plugins << TBenchPlugin{"PlgMBTRen", plugin, manager.RecountControlOf(plugin)};
    if (plugins.isEmpty())
        std::fprintf(stderr, "PlgMBTRen not found in %s: build it first\n",
                     qPrintable(QCoreApplication::applicationDirPath()));
    plugins << TBenchPlugin{"stand-in plug-in", &standIn, nullptr};

    for (int s = 0; s < shapes.size(); ++s)
        for (const TBenchPlugin& plugin : plugins)
            RunRow(plugin, shapes.at(s), shapePhotos.at(s), dir.path());
    std::printf("peak memory %.1f MiB\n", double(PeakMemoryKiB()) / 1024.0);
    return 0;
}
