#include "platform/journal/FileFacts.h"
#include "platform/files/Interrupted.h"

#include <QFile>
#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <vector>

namespace FileFacts {

namespace {

// Each step can be reversed, so two different inputs never give the same output here.
quint64 Mix(quint64 h)
{
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ULL;
    h ^= h >> 33;
    return h;
}

bool ReadWhole(int fd, char* buffer, qint64 size, qint64 offset) { return ReadAt(fd, buffer, size, offset) == size; }

} // namespace

quint64 Hash(const char* bytes, qint64 size, quint64 seed)
{
    // Eight bytes at a time, each word multiplied in and rotated: fast enough to be lost in
    // the cost of reading the bytes, and any changed byte changes the result.
    quint64 h = seed ^ (quint64(size) * 0x9e3779b97f4a7c15ULL);
    qint64 i = 0;
    for (; i + 8 <= size; i += 8) {
        quint64 word;
        std::memcpy(&word, bytes + i, 8);
        h ^= word * 0x87c37b91114253d5ULL;
        h = ((h << 31) | (h >> 33)) * 0x4cf5ad432745937fULL;
    }
    // The last 0 to 7 bytes, the first one lowest: for a size of 11, i stops at 8 and bytes 10, 9
    // and 8 are shifted in.
    quint64 tail = 0;
    for (qint64 j = size - 1; j >= i; --j)
        tail = (tail << 8) | quint8(bytes[j]);
    h ^= tail * 0x87c37b91114253d5ULL;
    return Mix(h);
}

namespace {

void TakeStat(const struct stat& st, TFileFacts& facts)
{
    facts.Size = st.st_size;
    facts.MTimeSec = st.st_mtim.tv_sec;
    facts.MTimeNsec = st.st_mtim.tv_nsec;
    facts.Inode = st.st_ino;
    facts.Device = st.st_dev;
}

} // namespace

TFileFacts Stat(const QString& path)
{
    TFileFacts facts;
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return facts;
    facts.Exists = true;
    TakeStat(st, facts);
    return facts;
}

bool KeepsInodes(const QString& path)
{
    struct statfs fs;
    if (::statfs(QFile::encodeName(path).constData(), &fs) != 0)
        return false;
    // ext2-4, XFS, Btrfs, tmpfs, F2FS, ZFS, JFS, NFS: numbers stored with the file or kept by the server.
    static const unsigned long keeping[] = {0xEF53, 0x58465342, 0x9123683E, 0x01021994, 0xF2F52010,
                                            0x2FC12FC1, 0x3153464A, 0x6969};
    return std::find(std::begin(keeping), std::end(keeping), static_cast<unsigned long>(fs.f_type)) != std::end(keeping);
}

TFileFacts Read(const QString& path)
{
    TFileFacts facts;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return facts;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return facts;
    }
    TakeStat(st, facts);
    const qint64 head = qMin(facts.Size, HashedEnd);
    const qint64 tailStart = qMax(head, facts.Size - HashedEnd);
    thread_local std::vector<char> buffer;  // kept: no fresh 128 KiB per file
    buffer.resize(size_t(head + (facts.Size - tailStart)));
    if (ReadWhole(fd, buffer.data(), head, 0) && ReadWhole(fd, buffer.data() + head, facts.Size - tailStart, tailStart)) {
        facts.Hash = Hash(buffer.data(), qint64(buffer.size()), quint64(facts.Size));
        facts.Exists = facts.Hashed = true;
    }
    ::close(fd);
    return facts;
}

} // namespace FileFacts
