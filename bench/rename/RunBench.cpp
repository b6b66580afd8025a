// Whole-run timings of the rename plug-in over the benchmark's photo set (2,000 camera-sized
// JPEGs with EXIF dates), beside the plain tools on copies of the same files:
//   - a copy run into a fresh folder against `cp -r` of the same folder (best of three each,
//     alternated);
//   - a rename in place by date taken against exiftool and jhead when they are installed
//     (against jhead best of three each, alternated);
//   - the undo journal's cost: the rename run with and without it (best of three each);
//   - an ingest: the copy run with and without reading each copy back, against `cp -r` and
//     `rsync -rc` into empty folders (interleaved rounds), and the manifest's own cost (hashing
//     every photo while copying, and its lines).
// Every run of the plug-in keeps its undo journal, as a user's run does, unless said otherwise.
//
//   QT_QPA_PLATFORM=offscreen rename_run_bench [work folder [part...]]
//
// The parts are copy, ingest, rename, journal and tools (all of them by default); naming some runs
// only those, to profile one of them alone.

#include "bench/photofacts/PhotoSet.h"
#include "platform/files/ContentHash.h"
#include "platform/files/Manifest.h"
#include "plugins/rename/PluginRenameOrganize.h"
#include "plugins/rename/masks/MaskTemplate.h"
#include "platform/xml/Xml.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <unistd.h>
#include <vector>

namespace {

const QString DateMask = QStringLiteral("FormatDate(\"yyyymmdd_hhnnss\";DATETIMEORIGINAL)");

class TBenchPlugin : public TPluginRenameOrganize {
public:
    explicit TBenchPlugin(QString data) : m_data(std::move(data)) {}

protected:
    QString DataFolder() const override { return m_data; }

private:
    QString m_data;
};

QString Project(const QStringList& photos)
{
    QString xml = QStringLiteral("<Project FileType=\"MarrowbyTools-Rename\"><Items><Values File=\"\" Menu=\"-1\" "
                                 "TypeFormula=\"F\" Formula=\"Date\"><Items>");
    for (const QString& photo : photos)
        xml += QStringLiteral("<Values File=\"%1\" Menu=\"0\"/>").arg(Xml::Escape(photo));
    return xml + QStringLiteral("</Items></Values></Items></Project>");
}

double Seconds(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e9;
}

// The processor time of this process (all its threads), which a loaded machine disturbs far
// less than the time on the clock.
double CpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

struct TTimes {
    double Wall = 1e9, Cpu = 1e9;  // the best of the runs
    void Take(double wall, double cpu)
    {
        Wall = std::min(Wall, wall);
        Cpu = std::min(Cpu, cpu);
    }
};

double Tool(const QString& program, const QStringList& args)
{
    return Seconds([&] {
        // The tools' own listing of each file is not what is measured: it goes nowhere.
        QProcess process;
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(program, args);
        if (!process.waitForFinished(-1) || process.exitCode() != 0)
            std::fprintf(stderr, "%s failed\n", qPrintable(program));
    });
}

// Writes back what earlier steps left in the page cache, so that no timed run pays for another's
// writes (the journal's sync at the end of a run would wait for them).
void Settle() { ::sync(); }

// A copy of the photo set to rename, with the photos' own times: a card's photos were written
// long before they are renamed (the journal fingerprints a file written in the last seconds by
// its content, where a photo that old is known by its identity).
QStringList FreshCopy(const QString& from, const QString& to)
{
    QDir(to).removeRecursively();
    QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-r"), QStringLiteral("--preserve=timestamps"), from, to});
    Settle();
    QStringList files;
    for (const QString& name : QDir(to).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name))
        files << to + QLatin1Char('/') + name;
    return files;
}

// The best and the median of a list of times.
std::pair<double, double> BestAndMedian(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return {times.front(), times[times.size() / 2]};
}

// An ingest of the set into empty folders, each tool and each way of the run in turn within
// every round, so that all of them meet the same machine: cp -r, rsync -rc, the copy run
// without and with reading back. Then what the manifest costs by itself.
void Ingest(TBenchPlugin& plugin, const QStringList& photos, const QString& source, const QString& work)
{
    const bool rsync = !QStandardPaths::findExecutable(QStringLiteral("rsync")).isEmpty();
    std::vector<double> cp, cpSync, rs, unverified, verified;
    const QString out = work + QStringLiteral("/ingest");
    for (int round = 0; round < 5; ++round) {
        QDir(out).removeRecursively();
        Settle();
        cp.push_back(Tool(QStringLiteral("cp"), {QStringLiteral("-r"), source, out}));
        // What a read-back costs at least: the copies on the disk, not in the page cache.
        QDir(out).removeRecursively();
        Settle();
        cpSync.push_back(Seconds([&] {
            Tool(QStringLiteral("cp"), {QStringLiteral("-r"), source, out});
            Settle();
        }));
        if (rsync) {
            QDir(out).removeRecursively();
            Settle();
            rs.push_back(Tool(QStringLiteral("rsync"), {QStringLiteral("-rc"), source + QLatin1Char('/'), out + QLatin1Char('/')}));
        }
        for (const bool verify : {false, true}) {
            QDir(out).removeRecursively();
            Settle();
            plugin.SetRunOverrides({out, QStringLiteral("copy"), QStringLiteral("stop"), QStringLiteral("no"),
                                    verify ? QStringLiteral("yes") : QStringLiteral("no"), {}});
            (verify ? verified : unverified).push_back(Seconds([&] { plugin.Generate(Project(photos)); }));
        }
    }
    const auto [cpBest, cpMedian] = BestAndMedian(cp);
    const auto [uBest, uMedian] = BestAndMedian(unverified);
    const auto [vBest, vMedian] = BestAndMedian(verified);
    std::printf("ingest of %d photos, best / median of 5 interleaved rounds:\n", int(photos.size()));
    const auto [syncBest, syncMedian] = BestAndMedian(cpSync);
    std::printf("  cp -r: %.3f / %.3f s; cp -r then sync: %.3f / %.3f s\n", cpBest, cpMedian, syncBest, syncMedian);
    if (rsync) {
        const auto [rBest, rMedian] = BestAndMedian(rs);
        std::printf("  rsync -rc: %.3f / %.3f s\n", rBest, rMedian);
    }
    std::printf("  copy run without reading back: %.3f / %.3f s; ratio to cp -r %.2f (aim <= 1.2)\n", uBest, uMedian, uBest / cpBest);
    std::printf("  copy run reading each copy back: %.3f / %.3f s; ratio to the unverified run %.2f (aim <= 2), "
                "to cp -r then sync %.2f\n",
                vBest, vMedian, vBest / uBest, vBest / syncBest);
    // The manifest by itself: the photos hashed (warm, as the copy reads them) and its lines.
    const double hashing = Seconds([&] {
        for (const QString& photo : photos)
            HashFile(photo);
    });
    QDir(out).removeRecursively();
    QDir().mkpath(out);
    TManifestWriter writer(out, QDateTime::currentDateTime());
    const TContentHash hash = *HashFile(photos.first());
    const double lines = Seconds([&] {
        for (const QString& photo : photos)
            writer.Add(out + QLatin1Char('/') + QFileInfo(photo).fileName(), hash, {});
    });
    std::printf("  the manifest: hashing the photos %.3f s (warm), its %d lines %.4f s\n", hashing, int(photos.size()), lines);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString work = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/mbt-rename-runbench");
    QStringList parts;
    for (int i = 2; i < argc; ++i)
        parts << QString::fromLocal8Bit(argv[i]);
    const auto runs = [&parts](const char* part) { return parts.isEmpty() || parts.contains(QLatin1String(part)); };
    const QStringList photos = BenchPhotos();
    const QString source = QFileInfo(photos.first()).absolutePath();
    QDir().mkpath(work);
    TMaskTemplate mask;
    mask.Name = QStringLiteral("Date");
    mask.Formula = DateMask;
    mask.Vars = MaskTemplates::EmptyVars();
    MaskTemplates::WriteMask(MaskTemplates::TemplatesFolder(work + QStringLiteral("/data")), mask);
    TBenchPlugin plugin(work + QStringLiteral("/data"));
    const QString journals = work + QStringLiteral("/journals");  // never the user's own
    plugin.SetJournalFolder(journals);
    const int count = int(photos.size());

    // Copy run against cp -r (the page cache is warm for both: the set was read just before).
    // Alternated, best of five each, each into a fresh folder once the disk has settled: the
    // machine's own noise is as large as the difference measured.
    if (runs("copy")) {
        double cp = 1e9, copy = 1e9;
        plugin.SetRunOverrides({work + QStringLiteral("/copy"), QStringLiteral("copy"), QStringLiteral("stop"), QStringLiteral("no"),
                                QStringLiteral("no"), {}});
        for (int round = 0; round < 5; ++round) {
            QDir(work + QStringLiteral("/cp")).removeRecursively();
            Settle();
            cp = std::min(cp, Tool(QStringLiteral("cp"), {QStringLiteral("-r"), source, work + QStringLiteral("/cp")}));
            QDir(work + QStringLiteral("/copy")).removeRecursively();
            Settle();
            copy = std::min(copy, Seconds([&] { plugin.Generate(Project(photos)); }));
        }
        std::printf("copy run of %d photos: %.3f s; cp -r: %.3f s; ratio %.2f (aim <= 1.2)\n", count, copy, cp, copy / cp);
    }

    if (runs("ingest"))
        Ingest(plugin, photos, source, work);

    // Rename in place by date taken, with the journal (the normal case).
    plugin.SetRunOverrides({{}, QStringLiteral("rename"), QStringLiteral("stop"), {}, {}, {}});
    double cpu = 0;  // of the last rename run
    const auto renameRun = [&] {
        const QStringList files = FreshCopy(source, work + QStringLiteral("/rename"));
        const double cpuBefore = CpuSeconds();
        const double wall = Seconds([&] { plugin.Generate(Project(files)); });
        cpu = CpuSeconds() - cpuBefore;
        return wall;
    };
    double rename = 0;
    if (runs("rename") || runs("tools")) {
        rename = renameRun();
        std::printf("rename run: %.3f s, %.0f files/s\n", rename, count / rename);
    }
    // The undo journal's cost on the same rename run, alternated so that both see the same machine.
    if (runs("journal")) {
        TTimes best[2];
        for (int round = 0; round < 3; ++round)
            for (const bool journal : {false, true}) {
                plugin.SetJournalFolder(journal ? journals : QString());
                const double wall = renameRun();
                best[journal].Take(wall, cpu);
            }
        std::printf("rename run with the undo journal: %.3f s, without: %.3f s; cost %+.1f %% (aim < 10 %%)\n",
                    best[1].Wall, best[0].Wall, (best[1].Wall / best[0].Wall - 1) * 100);
        std::printf("  processor time with the journal: %.3f s, without: %.3f s; cost %+.1f %%\n", best[1].Cpu, best[0].Cpu,
                    (best[1].Cpu / best[0].Cpu - 1) * 100);
        plugin.SetJournalFolder(journals);
    }
    if (!runs("tools"))
        return 0;
    if (!QStandardPaths::findExecutable(QStringLiteral("exiftool")).isEmpty()) {
        FreshCopy(source, work + QStringLiteral("/exiftool"));
        const double t = Tool(QStringLiteral("exiftool"), {QStringLiteral("-q"), QStringLiteral("-FileName<DateTimeOriginal"),
                                                           QStringLiteral("-d"), QStringLiteral("%Y%m%d_%H%M%S%%-c.%%e"),
                                                           work + QStringLiteral("/exiftool")});
        std::printf("exiftool: %.3f s, %.0f files/s; ratio %.1f (aim >= 40)\n", t, count / t, t / rename);
    }
    if (!QStandardPaths::findExecutable(QStringLiteral("jhead")).isEmpty()) {
        // Alternated, best of three each: one run apiece is at the mercy of a loaded machine.
        double bestJhead = 1e9, bestRename = rename;
        for (int round = 0; round < 3; ++round) {
            QStringList args = {QStringLiteral("-q"), QStringLiteral("-n%Y%m%d_%H%M%S")};
            args << FreshCopy(source, work + QStringLiteral("/jhead"));
            bestJhead = std::min(bestJhead, Tool(QStringLiteral("jhead"), args));
            bestRename = std::min(bestRename, renameRun());
        }
        std::printf("jhead: %.3f s, %.0f files/s; rename run %.3f s, %.0f files/s; ratio %.2f (aim >= 1.5)\n", bestJhead,
                    count / bestJhead, bestRename, count / bestRename, bestJhead / bestRename);
    }
    return 0;
}
