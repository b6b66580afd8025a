#pragma once
// organise --watch: keeps looking at the sources and organises each new photo once its files
// stopped changing (the same size and modification time for the settle time, so a file a sync
// tool is still writing is never taken), in batches, each its own organise run with its own
// journal. A photo is ready only when every file of its base name in its folder is (its raw
// file, its clip, its sidecar travel with it). Ctrl+C or a termination request lets the
// current batch finish its current file and stops. A photo once taken is not taken again by
// this process: a move empties the source anyway; a copy is remembered by path, size and time.

#include "app/cli/HeadlessRun.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>

// Which files have settled: fed the files of each look with the moment of the look.
class TSettleClock {
public:
    struct TFile {
        QString Path;
        qint64 Size = 0;
        qint64 Modified = 0;  // ms since the epoch
    };
    explicit TSettleClock(qint64 settleMs) : m_settleMs(settleMs) {}

    // Records a look at Files (every file under the sources) at NowMs; answers the files
    // that are new or changed since the last look.
    QStringList Look(const QList<TFile>& files, qint64 nowMs);
    bool Settled(const QString& path, qint64 nowMs) const;
    // What identifies this version of the file (a copy of it is not taken twice).
    QString Version(const QString& path) const;

private:
    struct TSeen {
        qint64 Size, Modified, Since;
    };
    qint64 m_settleMs;
    QHash<QString, TSeen> m_seen;
};

class TInboxWatch {
public:
    TInboxWatch(TCommandLine options, QString pluginFolder, QTextStream& out, QTextStream& err, THeadlessLanguage language);
    int Exec();

private:
    // The photos of the sources now ready and not taken yet, in path order.
    QStringList ReadyPhotos(qint64 nowMs);

    TCommandLine m_options;
    QString m_pluginFolder;
    QTextStream& m_out;
    QTextStream& m_err;
    THeadlessLanguage m_language;
    TSettleClock m_clock;
    QSet<QString> m_taken;  // versions of the photos taken
    QElapsedTimer m_time;
};
