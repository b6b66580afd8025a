// Whole-run timings of the rename plug-in over the benchmark's photo set (2,000 camera-sized
// JPEGs with EXIF dates), beside the plain tools on copies of the same files:
//   - a copy run into a fresh folder against `cp -r` of the same folder;
//   - a rename in place by date taken against exiftool and jhead when they are installed;
//   - the undo journal's cost: the rename run with and without it (best of three each).
//
//   QT_QPA_PLATFORM=offscreen rename_run_bench [work folder]

#include "bench/photofacts/PhotoSet.h"
#include "plugins/rename/PluginRenameOrganize.h"
#include "plugins/rename/masks/MaskTemplate.h"
#include "platform/xml/Xml.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <cstdio>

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

QStringList FreshCopy(const QString& from, const QString& to)
{
    QDir(to).removeRecursively();
    QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-r"), from, to});
    QStringList files;
    for (const QString& name : QDir(to).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name))
        files << to + QLatin1Char('/') + name;
    return files;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString work = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/mbt-rename-runbench");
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
    QDir(work + QStringLiteral("/cp")).removeRecursively();
    const double cp = Tool(QStringLiteral("cp"), {QStringLiteral("-r"), source, work + QStringLiteral("/cp")});
    QDir(work + QStringLiteral("/copy")).removeRecursively();
    plugin.SetRunOverrides({work + QStringLiteral("/copy"), QStringLiteral("copy"), QStringLiteral("stop")});
    const double copy = Seconds([&] { plugin.Generate(Project(photos)); });
    std::printf("copy run of %d photos: %.3f s; cp -r: %.3f s; ratio %.2f (aim <= 1.2)\n", count, copy, cp, copy / cp);

    // Rename in place by date taken.
    const QStringList renamed = FreshCopy(source, work + QStringLiteral("/rename"));
    plugin.SetRunOverrides({{}, QStringLiteral("rename"), QStringLiteral("stop")});
    const double rename = Seconds([&] { plugin.Generate(Project(renamed)); });
    std::printf("rename run: %.3f s, %.0f files/s\n", rename, count / rename);
    // The undo journal's cost on the same rename run, alternated so that both see the same machine.
    double best[2] = {1e9, 1e9};
    for (int round = 0; round < 3; ++round)
        for (const bool journal : {false, true}) {
            const QStringList files = FreshCopy(source, work + QStringLiteral("/journal"));
            plugin.SetJournalFolder(journal ? journals : QString());
            best[journal] = std::min(best[journal], Seconds([&] { plugin.Generate(Project(files)); }));
        }
    std::printf("rename run with the undo journal: %.3f s, without: %.3f s; cost %+.1f %% (aim < 10 %%)\n", best[1], best[0],
                (best[1] / best[0] - 1) * 100);
    plugin.SetJournalFolder(journals);
    if (!QStandardPaths::findExecutable(QStringLiteral("exiftool")).isEmpty()) {
        FreshCopy(source, work + QStringLiteral("/exiftool"));
        const double t = Tool(QStringLiteral("exiftool"), {QStringLiteral("-q"), QStringLiteral("-FileName<DateTimeOriginal"),
                                                           QStringLiteral("-d"), QStringLiteral("%Y%m%d_%H%M%S%%-c.%%e"),
                                                           work + QStringLiteral("/exiftool")});
        std::printf("exiftool: %.3f s, %.0f files/s; ratio %.1f (aim >= 40)\n", t, count / t, t / rename);
    }
    if (!QStandardPaths::findExecutable(QStringLiteral("jhead")).isEmpty()) {
        QStringList args = {QStringLiteral("-q"), QStringLiteral("-n%Y%m%d_%H%M%S")};
        args << FreshCopy(source, work + QStringLiteral("/jhead"));
        const double t = Tool(QStringLiteral("jhead"), args);
        std::printf("jhead: %.3f s, %.0f files/s; ratio %.2f (aim >= 1.5)\n", t, count / t, t / rename);
    }
    return 0;
}
