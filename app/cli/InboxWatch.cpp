/*
 * Polls folders for new photos and hands each settled batch to a run of its own. Each look lists
 * the files under the sources, TSettleClock compares them with the look before and keeps the
 * moment each one last changed, and ReadyPhotos picks the photos whose own files have all been
 * still long enough. Exec passes those to THeadlessRun as its sources, then records their versions
 * in m_taken so that the next look skips them. Settled and Version answer from the last look, so
 * Look must come first.
 */
#include "app/cli/InboxWatch.h"
#include "app/cli/Interrupts.h"
#include "platform/media/MediaPairs.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QMap>
#include <chrono>
#include <thread>

QStringList TSettleClock::Look(const QList<TFile>& files, qint64 nowMs)
{
    QStringList changed;
    QHash<QString, TSeen> seen;
    for (const TFile& file : files) {
        const auto it = m_seen.constFind(file.Path);
        // Only an unchanged size and time keep the old Since; any difference starts the wait again
        // from this look.
        const bool same = it != m_seen.cend() && it->Size == file.Size && it->Modified == file.Modified;
        seen.insert(file.Path, {file.Size, file.Modified, same ? it->Since : nowMs});
        if (!same)
            changed << file.Path;
    }
    m_seen = std::move(seen);  // a file gone is forgotten
    return changed;
}

bool TSettleClock::Settled(const QString& path, qint64 nowMs) const
{
    const auto it = m_seen.constFind(path);
    // With a settle time of 10000 ms, a file first seen at 2000 is settled from 12000 on; a path
    // the last look did not find is never settled.
    return it != m_seen.cend() && nowMs - it->Since >= m_settleMs;
}

QString TSettleClock::Version(const QString& path) const
{
    const TSeen seen = m_seen.value(path);
    // The null characters keep the three parts apart, since no path can contain one: path, size
    // and time cannot run together into another file's key.
    return path + QChar(0) + QString::number(seen.Size) + QChar(0) + QString::number(seen.Modified);
}

TInboxWatch::TInboxWatch(TCommandLine options, QString pluginFolder, QTextStream& out, QTextStream& err,
                         THeadlessLanguage language)
    : m_options(std::move(options)), m_pluginFolder(std::move(pluginFolder)), m_out(out), m_err(err),
      m_language(std::move(language)), m_clock(qint64(m_options.SettleSeconds * 1000))
{
}

QStringList TInboxWatch::ReadyPhotos(qint64 nowMs)
{
    // Every file under the sources, by folder: a photo is judged with the files beside it.
    QMap<QString, QStringList> folders;
    QList<TSettleClock::TFile> files;
    const auto add = [&](const QFileInfo& info) {
        folders[info.absolutePath()] << info.fileName();
        files.append({info.absoluteFilePath(), info.size(), info.lastModified().toMSecsSinceEpoch()});
    };
    for (const QString& source : std::as_const(m_options.Sources)) {
        QDirIterator it(QFileInfo(source).absoluteFilePath(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            add(it.fileInfo());
        }
    }
    const QStringList changed = m_clock.Look(files, nowMs);
    if (!m_options.Quiet)
        for (const QString& path : changed)
            m_err << "information: "
                  << FormatMessage(m_language.Messages.CliWatchChanging, {path, QString::number(m_options.SettleSeconds)})
                  << Qt::endl;

    QStringList ready;
    for (auto folder = folders.cbegin(); folder != folders.cend(); ++folder) {
        const TFolderPairs pairs(folder.value());
        for (const QString& name : folder.value()) {
            const QString path = folder.key() + QLatin1Char('/') + name;
            if (!pairs.IsItem(name) || m_taken.contains(m_clock.Version(path)))
                continue;
            bool settled = m_clock.Settled(path, nowMs);
            // One companion still changing holds the photo back, and it is judged again at the
            // next look.
            for (const QString& companion : pairs.CompanionsOf(name))
                settled = settled && m_clock.Settled(folder.key() + QLatin1Char('/') + companion, nowMs);
            if (settled)
                ready << path;
        }
    }
    ready.sort();
    return ready;
}

int TInboxWatch::Exec()
{
    using namespace std::chrono_literals;
    // Caught before the first look: a batch's own catch then nests inside this one, and a signal
    // noted during the batch is still seen by the loop's test afterwards.
    CatchInterrupts();
    m_time.start();
    if (!m_options.Quiet)
        m_err << "information: "
              << FormatMessage(m_language.Messages.CliWatching,
                               {m_options.Sources.join(QStringLiteral(", ")), QString::number(m_options.SettleSeconds)})
              << Qt::endl;
    // Looks often enough to take a photo soon after it settled, never busily.
    const auto pause = std::chrono::milliseconds(qBound(100, int(m_options.SettleSeconds * 250), 1000));
    int code = ExitSuccess;
    while (!Interrupted()) {
        QStringList ready = ReadyPhotos(m_time.elapsed());
        ready.removeIf([](const QString& path) { return !QFileInfo::exists(path); });  // gone since the look
        if (ready.isEmpty()) {
            // Sleeps in 50 ms slices so that a signal ends the wait early: a settle time of 2
            // seconds gives a pause of 500 ms, ten slices.
            for (auto slept = 0ms; slept < pause && !Interrupted(); slept += 50ms)
                std::this_thread::sleep_for(50ms);
            continue;
        }
        TCommandLine batch = m_options;
        batch.Watch = false;
        batch.Sources = ready;
        // What an earlier watch (or any import) already copied is in the target's manifests: a
        // photo organised before is not copied again after a restart.
        if (batch.Action.compare(QLatin1String("rename"), Qt::CaseInsensitive) != 0)
            batch.SkipIdentical = true;
        // The clock takes no look during the batch, so the versions recorded below are those of
        // the look that found the photos ready; a file rewritten meanwhile has a new version and
        // can be taken again once settled.
        const int result = THeadlessRun(batch, m_pluginFolder, m_out, m_err, m_language).Exec();
        // Taken whatever the batch did: a photo it refused waits for the user, not for a loop.
        for (const QString& path : ready)
            m_taken.insert(m_clock.Version(path));
        if (result == ExitUsage) {
            code = result;  // the options themselves are wrong: every batch would fail alike
            break;
        }
    }
    ReleaseInterrupts();
    return code;
}
