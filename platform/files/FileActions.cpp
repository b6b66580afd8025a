#include "platform/files/FileActions.h"
#include "platform/files/Interrupted.h"
#include "platform/files/ContentHash.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace FileActions {

namespace {

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

QString Reason(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

// 0 or the errno of the failed step.
int RenameCode(const QString& from, const QString& to, bool replace)
{
    const QByteArray f = Native(from), t = Native(to);
    if (replace)
        return ::rename(f.constData(), t.constData()) == 0 ? 0 : errno;
    if (::renameat2(AT_FDCWD, f.constData(), AT_FDCWD, t.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return errno;
    // A file system without the no-replace flag: a hard link fails on an existing name too.
    if (::link(f.constData(), t.constData()) == 0) {
        ::unlink(f.constData());
        return 0;
    }
    if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS)
        return errno;
    // Neither (FAT, some network shares): the best that is left is to look first.
    struct stat st;
    if (::lstat(t.constData(), &st) == 0)
        return EEXIST;
    return ::rename(f.constData(), t.constData()) == 0 ? 0 : errno;
}

class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() { if (m_fd >= 0) ::close(m_fd); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    // Closing can report a late write error (network file systems): it counts.
    int Close()
    {
        const int r = ::close(m_fd);
        m_fd = -1;
        return r == 0 ? 0 : errno;
    }

private:
    int m_fd;
};

// Copies Size bytes of In to Out; 0 or the errno of the failed step. Done counts what arrived.
// With a Hasher every byte passes through this process, which hashes it on the way: the kernel's
// copy would hand over bytes nobody saw.
int CopyBytes(int in, int out, qint64 size, qint64& done, THasher* hasher)
{
    done = 0;
    bool kernelCopy = hasher == nullptr;
    thread_local std::vector<char> buffer(1 << 20);
    while (done < size) {
        if (kernelCopy) {
            const ssize_t n = RetryInterrupted([&] { return ::copy_file_range(in, nullptr, out, nullptr, size_t(size - done), 0); });
            if (n > 0) {
                done += n;
                continue;
            }
            if (n == 0)
                break;  // the source shrank: the size check below reports it
            if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP && errno != EPERM)
                return errno;
            kernelCopy = false;  // not offered between these files: plain reads and writes
            continue;
        }
        const ssize_t n = RetryInterrupted([&] { return ::read(in, buffer.data(), buffer.size()); });
        if (n < 0)
            return errno;
        if (n == 0)
            break;
        if (hasher)
            hasher->Add(buffer.data(), size_t(n));
        if (!WriteAll(out, buffer.data(), n))
            return errno;
        done += n;
    }
    return 0;
}

const QString TemporaryPrefix = QStringLiteral(".mbt-");

// Creates an unused file in Folder, named .mbt-XXXXXXXX + Suffix, and answers it open for
// writing (its path in Path), or -1 with the reason in Error. The file is created empty, so no
// other writer can take the name, and kept open, so the copy needs no second open. Named hears
// of each name before it is made.
int OpenTemporary(const QString& folder, const QString& suffix, QString* path, QString* error, const TTemporaryNamed& named)
{
    int code = EEXIST;
    for (int attempt = 0; attempt < 100 && code == EEXIST; ++attempt) {
        // Joined, not formatted: a folder's name may hold "%1".
        *path = folder + QLatin1Char('/') + TemporaryPrefix +
                QStringLiteral("%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')) + suffix;
        if (named) {
            // A name some earlier process left is not this one's to note.
            struct stat st;
            if (::lstat(Native(*path).constData(), &st) == 0)
                continue;
            if (const QString refused = named(*path); !refused.isEmpty()) {
                if (error)
                    *error = refused;
                return -1;
            }
        }
        // Readable too: a verified copy is read back through the same descriptor.
        const int fd = ::open(Native(*path).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0)
            return fd;
        code = errno;
    }
    if (error)
        *error = Reason(code);
    return -1;
}

// Copies the bytes, permissions and modification time of Source into the new, empty file open
// as Out, and checks that every byte arrived. Out is never opened with O_TRUNC: ext4 takes a
// truncated file for one being rewritten in place and writes it out at close, which made every
// copy wait for the disk.
// Reads the copy open as Out back from the disk, not from the cache that still holds what was
// written: flushed first (a dirty page cannot be dropped), then dropped. A mismatch is said in
// Check and fails the copy.
QString ReadBack(const Fd& out, TCopyCheck& check)
{
    if (check.BeforeReadBack)
        check.BeforeReadBack(out.get());
    if (::fdatasync(out.get()) != 0)
        return Reason(errno);
    ::posix_fadvise(out.get(), 0, 0, POSIX_FADV_DONTNEED);
    int code = 0;
    const std::optional<TContentHash> copy = HashOpenFile(out.get(), &code);
    if (!copy)
        return Reason(code);
    if (*copy == check.Hash)
        return {};
    check.Mismatch = true;
    return QStringLiteral("XXH3-128 %1 / %2").arg(check.Hash.Hex(), copy->Hex());
}

QString CopyBody(const QString& source, const Fd& out, TCopyCheck* check)
{
    Fd in(::open(Native(source).constData(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0)
        return Reason(errno);
    struct stat st;
    if (::fstat(in.get(), &st) != 0)
        return Reason(errno);
    qint64 done = 0;
    std::optional<THasher> hasher;
    if (check)
        hasher.emplace();
    if (const int code = CopyBytes(in.get(), out.get(), st.st_size, done, hasher ? &*hasher : nullptr))
        return Reason(code);
    if (done != st.st_size)
        return QStringLiteral("%1 / %2 octets").arg(done).arg(st.st_size);
    if (check) {
        check->Hash = hasher->Digest();
        check->Hashed = true;
        if (check->Verify)
            if (QString error = ReadBack(out, *check); !error.isEmpty())
                return error;
    }
    // Like cp -p: the photo's permissions and modification time travel with it.
    ::fchmod(out.get(), st.st_mode & 07777);
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::futimens(out.get(), times);
    return {};
}

// CopyBody, then closes Out: closing can report a late write error.
QString CopyInto(const QString& source, Fd& out, TCopyCheck* check)
{
    if (QString error = CopyBody(source, out, check); !error.isEmpty())
        return error;
    const int code = out.Close();
    return code == 0 ? QString() : Reason(code);
}

// How this process names an unnamed file, learnt from its first copies: straight from the
// descriptor where the kernel allows it (newer kernels do for the file's own opener, older ones
// only with CAP_DAC_READ_SEARCH), else through /proc, which needs no privilege but costs a walk
// of its own, else not at all (no /proc mounted), so that later copies go the named way at once
// instead of copying every photo twice.
enum TLinkWay : int { FromDescriptor, ThroughProc, NoWay };
std::atomic<int> linkWay{FromDescriptor};

// Gives the unnamed file open as Fd the name Target; fails with EEXIST when Target exists.
int LinkUnnamed(int fd, const QByteArray& target)
{
    if (linkWay.load(std::memory_order_relaxed) == FromDescriptor) {
        if (::linkat(fd, "", AT_FDCWD, target.constData(), AT_EMPTY_PATH) == 0)
            return 0;
        if (errno != ENOENT)
            return -1;
    }
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    const int result = ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, target.constData(), AT_SYMLINK_FOLLOW);
    if (result == 0 || errno == ENOENT)
        linkWay.store(result == 0 ? ThroughProc : NoWay, std::memory_order_relaxed);
    return result;
}

// Copies Source to Target, which must not exist, through an unnamed file in Target's folder
// that is named once complete: nothing half-written is ever seen under any name, nor left
// behind by a crash, and naming it fails when Target is taken. False when the system or the
// file system offers no unnamed files (Error untouched): the caller copies another way.
bool CopyThroughUnnamed(const QString& source, const QString& target, const QString& folder, QString& error,
                        TCopyCheck* check)
{
    if (linkWay.load(std::memory_order_relaxed) == NoWay)
        return false;
    Fd out(::open(Native(folder).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
    if (out.get() < 0)
        return false;
    if (error = CopyBody(source, out, check); !error.isEmpty())
        return true;
    if (LinkUnnamed(out.get(), Native(target)) != 0) {
        const int code = errno;
        if (code == ENOENT || code == EPERM || code == EOPNOTSUPP)
            return false;  // no /proc, or no links here: the named way will do
        error = Reason(code);
    } else if (const int code = out.Close()) {
        RemoveQuietly(target);  // named, but its last bytes may not have arrived
        error = Reason(code);
    }
    return true;
}

// Whether Target, found to be the source's file (its status St), is the source's own name and
// not another one: a file of one name has no other; else the two are one name only where the
// folder does not list both spellings as entries of their own (a file system that ignores
// letter case lists one). The source itself must be no symbolic link: then Target would be
// the file the link leads to.
bool IsOwnName(const QString& source, const QString& target, const struct stat& st)
{
    struct stat own;
    if (::lstat(Native(source).constData(), &own) != 0 || S_ISLNK(own.st_mode))
        return false;
    if (st.st_nlink <= 1)
        return true;
    const QFileInfo s(source), t(target);
    if (QDir::cleanPath(s.absolutePath()) != QDir::cleanPath(t.absolutePath())
        || s.fileName().compare(t.fileName(), Qt::CaseInsensitive) != 0)
        return false;
    DIR* dir = ::opendir(Native(t.absolutePath()).constData());
    if (!dir)
        return false;
    const QByteArray sourceName = Native(s.fileName()), targetName = Native(t.fileName());
    bool sourceListed = false, targetListed = false;
    while (const struct dirent* entry = ::readdir(dir)) {
        sourceListed = sourceListed || sourceName == entry->d_name;
        targetListed = targetListed || targetName == entry->d_name;
    }
    ::closedir(dir);
    return !(sourceListed && targetListed);
}

bool IsSymbolicLink(const QString& path)
{
    struct stat st;
    return ::lstat(Native(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Makes Target a symbolic link with the text of the link Source. Without Replace an existing
// Target fails the call; with Replace the new link is made beside it (its name told to Named
// first, as every temporary name is) and renamed over it.
QString MakeLinkLike(const QString& source, const QString& target, bool replace, const TTemporaryNamed& named)
{
    QByteArray text(PATH_MAX, '\0');
    const ssize_t n = ::readlink(Native(source).constData(), text.data(), size_t(text.size()));
    if (n < 0)
        return Reason(errno);
    text.truncate(n);
    if (!replace)
        return ::symlink(text.constData(), Native(target).constData()) == 0 ? QString() : Reason(errno);
    const QString temporary = QStringLiteral("%1/.mbt-%2")
                                  .arg(QFileInfo(target).absolutePath())
                                  .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    if (named)
        if (const QString error = named(temporary); !error.isEmpty())
            return error;
    if (::symlink(text.constData(), Native(temporary).constData()) != 0)
        return Reason(errno);
    const QString error = RenameInto(temporary, target, true);
    if (!error.isEmpty())
        RemoveQuietly(temporary);
    return error;
}

} // namespace

bool SameFile(const QString& a, const QString& b)
{
    if (QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath())
        return true;
    struct stat sa, sb;
    if (::stat(Native(a).constData(), &sa) != 0 || ::stat(Native(b).constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

TTargetLook LookAtTarget(const QString& source, const QString& target, quint64 sourceDevice, quint64 sourceInode)
{
    const QByteArray path = Native(target);
    struct stat st;
    if (::lstat(path.constData(), &st) != 0)
        return {};
    TTargetLook look;
    look.Taken = true;
    if (QDir::cleanPath(QFileInfo(source).absoluteFilePath()) == QDir::cleanPath(QFileInfo(target).absoluteFilePath())) {
        look.IsSource = look.SameFile = true;
        return look;
    }
    // A symbolic link is another name however it leads to the source.
    const bool link = S_ISLNK(st.st_mode);
    if (link && ::stat(path.constData(), &st) != 0)
        return look;
    look.SameFile = quint64(st.st_dev) == sourceDevice && quint64(st.st_ino) == sourceInode;
    look.IsSource = look.SameFile && !link && IsOwnName(source, target, st);
    return look;
}

QString CreateTemporaryIn(const QString& folder, const QString& suffix, QString* error, const TTemporaryNamed& named)
{
    QString path;
    Fd fd(OpenTemporary(folder, suffix, &path, error, named));
    return fd.get() >= 0 ? path : QString();
}

bool IsTemporaryName(const QString& fileName)
{
    static const QRegularExpression pattern(QStringLiteral("^\\.mbt-[0-9a-f]{8}(\\.[^/]*)?$"));
    return pattern.match(fileName).hasMatch();
}

QString RenameInto(const QString& from, const QString& to, bool replace)
{
    const int code = RenameCode(from, to, replace);
    return code == 0 ? QString() : Reason(code);
}

QString CopyFile(const QString& source, const QString& target, bool replace, const TTemporaryNamed& named,
                 TCopyCheck* check)
{
    QString temporary, error;
    const QFileInfo info(target);
    if (!replace && CopyThroughUnnamed(source, target, info.absolutePath(), error, check))
        return error;
    if (check) {
        check->Hashed = check->Mismatch = false;  // an unnamed try may have begun
    }
    // Replacing takes a rename, which needs a name to start from.
    Fd out(OpenTemporary(info.absolutePath(), info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix(), &temporary, &error, named));
    if (out.get() < 0)
        return error;
    error = CopyInto(source, out, check);
    if (error.isEmpty())
        error = RenameInto(temporary, target, replace);
    if (!error.isEmpty())
        RemoveQuietly(temporary);
    return error;
}

QString MoveFile(const QString& source, const QString& target, bool replace, const TTemporaryNamed& named,
                 TCopyCheck* check)
{
    const int code = RenameCode(source, target, replace);
    if (code != EXDEV)
        return code == 0 ? QString() : Reason(code);
    // Another file system: copy (checked whole), then let the source go.
    if (QString error = IsSymbolicLink(source) ? MakeLinkLike(source, target, replace, named)
                                               : CopyFile(source, target, replace, named, check);
        !error.isEmpty())
        return error;
    if (::unlink(Native(source).constData()) != 0) {
        const int unlinkCode = errno;
        RemoveQuietly(target);  // the photo stays where it was, once
        return Reason(unlinkCode);
    }
    return {};
}

QString MakeFolder(const QString& folder)
{
    if (QFileInfo(folder).isDir())
        return {};
    if (QDir().mkpath(folder))
        return {};
    // Name the reason: the first missing level that cannot be made.
    QString existing = QFileInfo(folder).absoluteFilePath();
    QString missing = existing;
    while (!QFileInfo::exists(existing)) {
        missing = existing;
        existing = QFileInfo(existing).absolutePath();
    }
    if (::mkdir(Native(missing).constData(), 0777) != 0)
        return Reason(errno);
    return Reason(EIO);
}

QString KeepCopy(const QString& source, const QString& keep)
{
    if (::link(Native(source).constData(), Native(keep).constData()) == 0)
        return {};
    if (errno == EEXIST)
        return Reason(EEXIST);
    Fd out(::open(Native(keep).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (out.get() < 0)
        return Reason(errno);
    const QString error = CopyInto(source, out, nullptr);
    if (!error.isEmpty())
        RemoveQuietly(keep);
    return error;
}

QString SetModificationTime(const QString& path, qint64 seconds, qint64 nanoseconds)
{
    struct timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = time_t(seconds);
    times[1].tv_nsec = long(nanoseconds);
    if (::utimensat(AT_FDCWD, Native(path).constData(), times, 0) != 0)
        return Reason(errno);
    return {};
}

void RemoveQuietly(const QString& path)
{
    ::unlink(Native(path).constData());
}

QString NearestExisting(const QString& folder)
{
    QString existing = QFileInfo(folder).absoluteFilePath();
    while (!QFileInfo::exists(existing) && QFileInfo(existing).absolutePath() != existing)
        existing = QFileInfo(existing).absolutePath();
    return existing;
}

namespace {

qint64 NameMaxOf(const QByteArray& existing)
{
    const long max = ::pathconf(existing.constData(), _PC_NAME_MAX);
    return max > 0 ? qint64(max) : 255;
}

} // namespace

qint64 NameMax(const QString& folder) { return NameMaxOf(Native(NearestExisting(folder))); }

TFolderLook LookAtFolder(const QString& folder)
{
    const QByteArray existing = Native(NearestExisting(folder));
    TFolderLook look;
    look.NameMax = NameMaxOf(existing);
    // As this process is allowed, read-only mounts included (EROFS), not as its real user.
    if (::faccessat(AT_FDCWD, existing.constData(), W_OK | X_OK, AT_EACCESS) != 0)
        look.NotWritable = Reason(errno);
    struct stat st;
    if (::stat(existing.constData(), &st) == 0)
        look.Device = quint64(st.st_dev);
    struct statvfs fs;
    // A file system that counts no blocks at all (some network and FUSE ones) cannot say.
    if (::statvfs(existing.constData(), &fs) == 0 && fs.f_blocks > 0) {
        look.Available = qint64(fs.f_bavail) * qint64(fs.f_frsize);
        look.BlockSize = qint64(fs.f_frsize);
    }
    return look;
}

} // namespace FileActions
