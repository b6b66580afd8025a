/*
 * Takes a set of advisory locks all or nothing and lets them go together. Take turns each path
 * into a lock file through LockName, locks it without waiting and writes the caller's details into
 * it as JSON. A lock lasts as long as its descriptor stays in m_fds, so any failure ends in
 * Release, which also drops locks from earlier calls. The lock files stay on disk: a file's
 * presence does not mean it is locked.
 */
#include "platform/journal/RunLock.h"
#include "platform/files/FileActions.h"
#include "platform/files/Interrupted.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// One lock per file or folder, however the run spells its path.
QString LockName(const QString& path)
{
    const QFileInfo info(path);
    // canonicalFilePath resolves links but is empty for a path that does not exist, hence the
    // absolute path there.
    const QString canonical = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    return QString::fromLatin1(QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256).toHex().left(32)) +
           QStringLiteral(".lock");
}

TLockHolder ReadHolder(int fd)
{
    QByteArray text(4096, '\0');
    const qint64 read = ReadAt(fd, text.data(), text.size(), 0);
    // A failed read or broken JSON gives an empty object, so the holder comes back with empty
    // strings and pid 0.
    const QJsonObject o = QJsonDocument::fromJson(text.left(std::max<qint64>(read, 0))).object();
    return {o.value(QStringLiteral("project")).toString(), qint64(o.value(QStringLiteral("pid")).toDouble()),
            o.value(QStringLiteral("started")).toString()};
}

} // namespace

TRunLocks::~TRunLocks() { Release(); }

void TRunLocks::Release()
{
    for (const int fd : m_fds)
        ::close(fd);  // closing the last descriptor lets the lock go
    m_fds.clear();
}

bool TRunLocks::Take(const QStringList& paths, const TLockHolder& me, QString* taken, TLockHolder* holder, QString* reason)
{
    const QString folder = m_folder + QStringLiteral("/locks");
    if (const QString error = FileActions::MakeFolder(folder); !error.isEmpty()) {
        *taken = folder;
        *reason = error;
        Release();
        return false;
    }
    const QByteArray text = QJsonDocument(QJsonObject{{QStringLiteral("project"), me.Project},
                                                      {QStringLiteral("pid"), double(me.Pid)},
                                                      {QStringLiteral("started"), me.Started}})
                                .toJson(QJsonDocument::Compact);
    // Paths must differ once resolved: flock treats a second open of the same lock file as a
    // rival, even within one process.
    for (const QString& path : paths) {
        const QByteArray lockPath = QFile::encodeName(folder + QLatin1Char('/') + LockName(path));
        // No O_TRUNC, since opening must not wipe the text of a run that holds the lock. O_CLOEXEC
        // keeps a started program from inheriting the descriptor and holding the lock on.
        const int fd = RetryInterrupted([&] { return ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600); });
        if (fd < 0) {
            *taken = path;
            *reason = QString::fromLocal8Bit(std::strerror(errno));
            Release();
            return false;
        }
        if (RetryInterrupted([&] { return ::flock(fd, LOCK_EX | LOCK_NB); }) != 0) {
            // Saved at once, because reading the holder can change errno.
            const int code = errno;
            *taken = path;
            *holder = ReadHolder(fd);
            if (code != EWOULDBLOCK)
                *reason = QString::fromLocal8Bit(std::strerror(code));
            ::close(fd);
            Release();
            return false;
        }
        // The holder's text is written once the lock is held: who reads it finds the holder's.
        if (::ftruncate(fd, 0) == 0)
            WriteAll(fd, text);
        m_fds.push_back(fd);
    }
    return true;
}
