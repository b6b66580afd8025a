#pragma once
// Keeps two runs apart: a run holds a lock on its project file and on each folder it writes
// into for as long as it runs. A lock is a file in the journals' folder named after the
// locked path's hash, held with flock(2): the kernel lets it go when the process ends,
// however it ends, so a killed run never leaves a lock behind. Its text says which run holds
// it, for the message of the run that finds it taken.

#include <QString>
#include <QStringList>
#include <vector>

struct TLockHolder {
    QString Project;  // the project file of the run holding the lock
    qint64 Pid = 0;
    QString Started;  // ISO date and time
};

class TRunLocks {
public:
    explicit TRunLocks(QString folder) : m_folder(std::move(folder)) {}
    ~TRunLocks();
    TRunLocks(const TRunLocks&) = delete;
    TRunLocks& operator=(const TRunLocks&) = delete;

    // Takes the lock of every path for Me. False when one is held by another run (or cannot be
    // made): Taken names that path, Holder the run holding it (Reason: the system's reason of
    // a lock that could not be made); the locks taken so far are let go again.
    bool Take(const QStringList& paths, const TLockHolder& me, QString* taken, TLockHolder* holder, QString* reason);

private:
    void Release();

    QString m_folder;
    std::vector<int> m_fds;
};
