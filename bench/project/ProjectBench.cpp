// Saves, reloads and recounts a generated project of 100,000 photos in 1,000 folders, and
// prints the time of each step and the process's peak memory.
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DMBT_BUILD_BENCH=ON
//   cmake --build build-bench --target project_bench && build-bench/bin/project_bench [photos] [folders]

#include "app/project/ProjectFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

namespace {

// Answers like a plug-in whose sizes come from a formula, not from the disk.
class BenchPlugin : public ITesseraPlugIn {
public:
    QString GetFileType() override { return QStringLiteral("Bench"); }
    QString GetPluginName() override { return QStringLiteral("Bench"); }
    QString GetRootCaption() override { return {}; }
    QImage GetBitmap() override { return {}; }
    QWidget* GetValueForm() override { return nullptr; }
    void ReleaseValueForm() override {}
    QWidget* GetProjectForm() override { return nullptr; }
    QString GetFileExtension() override { return QStringLiteral("bch"); }
    QString GetProjectTypeName() override { return {}; }
    void SetNodeValues(const QString&, bool, const QStringList&, const QString&, const QString&) override {}
    QStringList GetNodeValues(const QString&, bool) override { return {}; }
    QString GetDefaultNodeValues(bool isFolder, const QString&) override
    {
        return isFolder ? QStringLiteral("FolderMask=(Défaut)\r\nFolderVars=")
                        : QStringLiteral("FileMask=(Défaut)\r\nVAR1=Vacances\r\nVAR2=été");
    }
    void SetProjectValues(const QString&, const QStringList&) override {}
    QStringList GetProjectValues() override { return {QStringLiteral("Action=1"), QStringLiteral("Target=/tmp")}; }
    QString GetDefaultProjectValues() override { return {}; }
    bool GetPreview(QImage&, const QString&, bool, quint8, const TPhotoNode*) override { return false; }
    void Generate(const QString&) override {}
    QString GetGeneratedItems() override { return {}; }
    void GetSpaceLimits(qint64& f, qint64& w, qint64& m) override { f = 0; w = 1LL << 40; m = 1LL << 41; }
    void GetNodeSize(const QString&, const QString& values, const QString&, bool isFolder, TNodeSize& size) override
    {
        size.Bytes = isFolder ? 0 : 2000000 + values.size();
        size.Count = isFolder ? 0 : 1;
    }
    void CancelGeneration() override {}
    QString GetPluginCode() override { return {}; }
    QString GetNodeCaption(const QString&, const TPhotoNode*) override { return {}; }
    void LoadLanguage(const QString&, const QString&) override {}
    void FitProjectForm(int, int) override {}
    void FitValueForm(int, int) override {}
    bool CaptionsFollowValues() override { return true; }
    bool CanEditNode(const QString&, bool, const QString&, bool) override { return false; }
    QString GetEditText(const QString&, bool, const QString&) override { return {}; }
    void SetEditText(QString&, bool, QString&, const QString&) override {}
    bool IsSupportedFile(const QString&) override { return true; }
    void SetCopyCallback(TCopyFileCallback) override {}
    void LoadAuxiliaryPlugins() override {}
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
