// Saves, reloads and recounts a generated project of 100,000 photos in 1,000 folders, and
// prints the time of each step and the process's peak memory.
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DMBT_BUILD_BENCH=ON
//   cmake --build build-bench --target project_bench && build-bench/bin/project_bench [photos] [folders]

#include "app/project/ProjectFile.h"
#include "tests/app/project/FakePlugin.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

namespace {

// Answers like a plug-in whose sizes come from its values, not from the disk.
class BenchPlugin : public FakePlugin {
public:
    BenchPlugin()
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

class BenchHost : public IProjectHost {
public:
    explicit BenchHost(TProject& project, BenchPlugin& plugin) : m_project(project), m_plugin(plugin) {}
    QList<ITesseraPlugIn*> LoadedPlugins() const override { return {&m_plugin}; }
    void BindPlugin(ITesseraPlugIn* plugin) override
    {
        m_project.AttachPlugin(plugin);
        m_project.RefreshSpaceLimits();
    }
    int ShowMissingFiles(const QStringList& lines, TMissingFilesMode) override
    {
        std::fprintf(stderr, "unexpected: %lld missing files\n", qlonglong(lines.size()));
        return 0;
    }

private:
    TProject& m_project;
    BenchPlugin& m_plugin;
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
double Step(const char* name, const std::function<void()>& work)
{
    QElapsedTimer timer;
    const double cpu0 = CpuMs();
    timer.start();
    work();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    std::printf("%-28s %9.1f ms (cpu %7.1f ms)   peak %7.1f MiB\n", name, ms, CpuMs() - cpu0,
                double(PeakMemoryKiB()) / 1024.0);
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int photos = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int folders = argc > 2 ? std::atoi(argv[2]) : 1000;
    QTemporaryDir dir;

    // The photos exist (empty files), so the reload's missing-file check has real work.
    QStringList paths;
    for (int f = 0; f < folders; ++f) {
        const QString folder = dir.filePath(QStringLiteral("src/%1").arg(f));
        QDir().mkpath(folder);
        for (int p = f; p < photos; p += folders) {
            const QString path = folder + QStringLiteral("/IMG_%1.jpg").arg(p, 6, 10, QLatin1Char('0'));
            QFile(path).open(QIODevice::WriteOnly);
            paths << path;
        }
    }

    TMainMessages messages;
    BenchPlugin plugin;
    TProject project(messages, RegionalSettings::System());
    BenchHost host(project, plugin);
    TProjectFile file(project, &host);
    host.BindPlugin(&plugin);
    project.AddRootPhotoNode();
    project.Tree().BeginUpdate();
    int next = 0;
    for (int f = 0; f < folders; ++f) {
        TPhotoNode* folder = project.Tree().Insert(project.ProjectRoot(), TAttachMode::AddChildLast);
        folder->Data.IsFolder = true;
        folder->Data.FileName = QStringLiteral("Dossier %1").arg(f);
        folder->Data.Values = plugin.GetDefaultNodeValues(true, {});
        for (int p = f; p < photos; p += folders)
            project.AddPhotoNode(paths.at(next++), folder, TAttachMode::AddChildLast);
    }
    project.Tree().EndUpdate();
    std::printf("project: %d photos in %d folders\n", photos, folders);

    const QString path = dir.filePath(QStringLiteral("bench.bch"));
    double total = 0;
    total += Step("save", [&] { file.SaveToProjectFile(path); });
    std::printf("%-28s %9.1f MiB\n", "file size", double(QFileInfo(path).size()) / 1048576.0);
    TProject reloaded(messages, RegionalSettings::System());
    BenchHost host2(reloaded, plugin);
    TProjectFile file2(reloaded, &host2);
    total += Step("reload (recount included)", [&] { file2.ReadProjectFile(path); });
    reloaded.InvalidateAllSizes();
    total += Step("recount from scratch", [&] { reloaded.RecountProject(); });
    std::printf("gauge: %s\n", qPrintable(reloaded.Gauge().Caption));
    std::printf("%-28s %9.1f ms   peak %7.1f MiB\n", "total", total, double(PeakMemoryKiB()) / 1024.0);
    return 0;
}
