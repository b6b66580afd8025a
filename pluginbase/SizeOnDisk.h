#pragma once
// The space a file takes on its volume: its length rounded up to whole allocation blocks.
// Asking a volume for its block size is slow (about a quarter of a millisecond), so during a
// recount (between BeginRecount and EndRecount) each volume is asked once; outside a recount
// every question asks afresh, since volumes come and go between recounts. A recount also keeps
// the folder of the last photo open.

#include <QHash>
#include <QString>

struct stat;

class TSizeOnDisk {
public:
    TSizeOnDisk() = default;
    ~TSizeOnDisk();
    TSizeOnDisk(const TSizeOnDisk&) = delete;
    TSizeOnDisk& operator=(const TSizeOnDisk&) = delete;

    void BeginRecount();
    void EndRecount();
    // 0 when FilePath is no regular file. Throws EMarrowbyError when the system gives no block
    // size for the file's volume.
    qint64 Of(const QString& filePath);

private:
    qint64 BlockSize(quint64 volume, const QString& filePath);
    bool Stat(const QString& filePath, struct stat& facts);
    void CloseFolder();

    bool m_recounting = false;
    QHash<quint64, qint64> m_blockSizes;  // by device number, during a recount only
    QString m_folder;                      // the open folder, during a recount only
    int m_folderFd = -1;
};
