// Drops a folder of today's kinds (as many JPEGs, HEICs, DNGs and MP4 clips) on a project with
// the real PlgMBTRen bound, plans a copy run of it named by date taken (the dry run), and prints
// the time per item of both steps beside the same steps over a folder of as many JPEGs (and
// over each kind alone), with how many of each kind the plan named from its date. The files of a kind are copies of one
// made by the tests' device fixtures (libheif's encoder, Exiv2, FFmpeg), under distinct base
// names so that no pair forms: reading them costs what reading other files of those layouts
// costs. Both folders are in the page cache (warm), each row the best of the rounds, the two
// sets alternated.
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DMBT_BUILD_BENCH=ON -DMBT_BUILD_TESTS=OFF
//   cmake --build build-bench --target mixed_bench PlgMBTRen
//   build-bench/bin/mixed_bench [items=2000] [rounds=3]

#include "app/i18n/MainMessages.h"
#include "app/pluginhost/PluginManager.h"
#include "app/project/ProjectFile.h"
#include "app/treeview/AddPaths.h"
#include "bench/treeview/RenamePlugin.h"
#include "platform/media/MediaKinds.h"
#include "platform/regional/RegionalSettings.h"
#include "pluginapi/GenerationControl.h"
#include "tests/platform/exif/DeviceFixtures.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <map>
#include <span>

namespace {

const char* const MixedKinds[] = {"JPG", "HEIC", "DNG", "MP4"};

// Items files in Folder, IMG_00001 onwards, kinds in turn from Kinds, each a copy of Samples'.
void MakeSet(const QString& folder, int items, std::span<const char* const> kinds, const QString& samples)
{
    QDir().mkpath(folder);
    for (int i = 0; i < items; ++i) {
        const QString kind = QLatin1String(kinds[size_t(i) % kinds.size()]);
        QFile::copy(samples + QStringLiteral("/sample.") + kind,
                    QStringLiteral("%1/IMG_%2.%3").arg(folder).arg(i + 1, 5, 10, QLatin1Char('0')).arg(kind));
    }
}

void MakeSamples(const QString& samples)
{
    QDir().mkpath(samples);
    PhotoMetadata shot;
    shot.exif = {{"Exif.Image.Make", "Bench"}, {"Exif.Image.Model", "Bench"}, {"Exif.Photo.DateTimeOriginal", "2024:06:01 09:00:00"}};
    WritePhoto(samples + QStringLiteral("/sample.JPG"), MakeJpeg(QuadrantImage(640, 480)), shot);
    WriteHeif(samples + QStringLiteral("/sample.HEIC"), shot, {640, 480});
    WriteDng(samples + QStringLiteral("/sample.DNG"), shot, {640, 480});
    WriteVideo(samples + QStringLiteral("/sample.MP4"), QDateTime(QDate(2024, 6, 1), QTime(9, 0), Qt::UTC), {640, 480});
}

double Ms(const QElapsedTimer& clock) { return double(clock.nsecsElapsed()) / 1e6; }

struct TRound {
    double DropMs = 0, PlanMs = 0;
    qint64 Photos = 0;
    std::map<QString, std::pair<int, int>> Dated;  // extension -> (named from a date, items)
    std::map<QString, int> Problems;                // the plan's problems by code
};

TRound DropAndPlan(ITesseraPlugIn* plugin, IRecountControl* recount, IGenerationControl& control, const QString& folder,
                   const QString& target)
{
    TMainMessages messages;
    TProject project(messages, RegionalSettings::French());
    project.AttachPlugin(plugin, recount);
    project.RefreshSpaceLimits();
    project.AddRootPhotoNode();
    project.RecountProject();

    TRound round;
    QElapsedTimer clock;
    clock.start();
    AddPaths(project, {folder}, TAttachMode::AddChildLast, project.ProjectRoot());
    project.RecountProject();
    round.DropMs = Ms(clock);
    round.Photos = project.Gauge().Photos;

    // The shipped mask that names a photo by its date taken and a counter, for the whole project.
    project.ProjectRoot()->Data.Values = QStringLiteral("TypeFormula=F\r\nFormula=Date et compteur");
    TProjectFile file(project, nullptr);
    control.SetRunOverrides({target, QStringLiteral("copy"), QStringLiteral("stop"), QStringLiteral("no"), {}, {}});
    clock.restart();
    const TGenerationPlan plan = control.PlanGeneration(file.BuildProjectXml(false));
    round.PlanMs = Ms(clock);

    if (qEnvironmentVariableIsSet("MBT_BENCH_SHOW"))
        for (size_t i = 0; i < std::min<size_t>(plan.Entries.size(), 6); ++i)
            std::printf("  %s -> %s\n", qPrintable(plan.Entries[i].Source), qPrintable(plan.Entries[i].Target));
    static const QRegularExpression fromDate(QStringLiteral("^20240601_"));
    for (const TPlanEntry& entry : plan.Entries) {
        if (entry.IsFolder)
            continue;
        auto& [dated, items] = round.Dated[FileExtension(entry.Source).toString()];
        ++items;
        dated += fromDate.match(QFileInfo(entry.Target).fileName()).hasMatch();
    }
    for (const TPlanProblem& problem : plan.Problems)
        ++round.Problems[problem.Code];
    project.AttachPlugin(nullptr);
    return round;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int items = argc > 1 ? std::atoi(argv[1]) : 2000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;

    TPluginManager manager;
    QWidget window;
    manager.LoadPlugins(QCoreApplication::applicationDirPath(), &window);
    ITesseraPlugIn* plugin = RenamePlugin(manager);
    IGenerationControl* control = plugin ? manager.ControlOf(plugin) : nullptr;
    if (!control)
        return 1;

    QTemporaryDir dir;
    const QString samples = dir.filePath(QStringLiteral("samples"));
    MakeSamples(samples);
    // The JPEG-only set first: the others are measured against it. Each kind alone says where
    // the mixed set's time goes.
    const char* const jpeg[] = {"JPG"};
    const char* const heic[] = {"HEIC"};
    const char* const dng[] = {"DNG"};
    const char* const mp4[] = {"MP4"};
    const struct {
        const char* Name;
        std::span<const char* const> Kinds;
    } sets[] = {{"JPEG only", jpeg}, {"mixed", MixedKinds}, {"HEIC only", heic}, {"DNG only", dng}, {"MP4 only", mp4}};
    constexpr int setCount = int(std::size(sets));
    for (int s = 0; s < setCount; ++s)
        MakeSet(dir.filePath(QStringLiteral("set%1").arg(s)), items, sets[s].Kinds, samples);

    TRound best[setCount];
    for (int r = 0; r < rounds; ++r)
        for (int s = 0; s < setCount; ++s) {
            const TRound round = DropAndPlan(plugin, manager.RecountControlOf(plugin), *control,
                                             dir.filePath(QStringLiteral("set%1").arg(s)), dir.filePath(QStringLiteral("target")));
            if (r == 0 || round.DropMs < best[s].DropMs)
                best[s].DropMs = round.DropMs;
            if (r == 0 || round.PlanMs < best[s].PlanMs)
                best[s].PlanMs = round.PlanMs;
            best[s].Photos = round.Photos;
            best[s].Dated = round.Dated;
            best[s].Problems = round.Problems;
        }

    std::printf("%d items dropped, then planned as a copy named by date taken (best of %d)\n", items, rounds);
    for (int s = 0; s < setCount; ++s) {
        std::printf("%-9s: drop %.1f ms (%.1f us/item, x%.2f), dry run %.1f ms (%.1f us/item, x%.2f); %lld photos; from their date:",
                    sets[s].Name, best[s].DropMs, best[s].DropMs * 1e3 / items, best[s].DropMs / best[0].DropMs, best[s].PlanMs,
                    best[s].PlanMs * 1e3 / items, best[s].PlanMs / best[0].PlanMs, qlonglong(best[s].Photos));
        for (const auto& [extension, count] : best[s].Dated)
            std::printf(" %s %d/%d", qPrintable(extension), count.first, count.second);
        for (const auto& [code, count] : best[s].Problems)
            std::printf("; %d %s", count, qPrintable(code));
        std::printf("\n");
    }
    manager.UnloadAll();
    return 0;
}
