#pragma once
// The status of a node's file, and the space it takes on its volume: its length rounded up to
// whole allocation blocks. Asking a volume for its block size is slow (about a quarter of a
// millisecond), so during a recount (between BeginRecount and EndRecount) each volume is asked
// once; outside a recount every question asks afresh, since volumes come and go between
// recounts. A recount also keeps the folder of the last photo open, and shares the files it
// was told of in advance with a second thread, which reads them from the last one back.

#include "platform/files/ReadAhead.h"
#include "pluginbase/FileStatus.h"

#include <QHash>
#include <QString>
#include <memory>

class TSizeOnDisk {
public:
    TSizeOnDisk();
    ~TSizeOnDisk();
    TSizeOnDisk(const TSizeOnDisk&) = delete;
    TSizeOnDisk& operator=(const TSizeOnDisk&) = delete;

    void BeginRecount();
    // The files the recount is about to ask for, in its order; outside a recount, ignored.
    void Announce(const QStringList& files);
    void EndRecount();
    TFileStatus Status(const QString& filePath);
    // 0 when FilePath is no regular file. Throws EMarrowbyError when the system gives no block
    // size for the file's volume.
    qint64 Of(const QString& filePath);

private:
    qint64 BlockSize(quint64 volume, const QString& filePath);

    bool m_recounting = false;
    QHash<quint64, qint64> m_blockSizes;  // by device number, during a recount only
    TFolderStatusReader m_reader;           // during a recount only
    std::unique_ptr<TReadAhead<TFileStatus>> m_ahead;  // during a recount that announced its files
};
