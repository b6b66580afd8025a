/*
 * Computes XXH3-128 hashes of byte pieces or whole files and converts them to and from hexadecimal
 * text. HashFile opens a path and leaves the reading to HashOpenFile, which feeds a THasher block
 * by block.
 */
#include "platform/files/ContentHash.h"
#include "platform/files/Interrupted.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>
#include <xxhash.h>

struct THasher::TState {
    XXH3_state_t* State = XXH3_createState();
    ~TState() { XXH3_freeState(State); }
};

THasher::THasher() : m_state(std::make_unique<TState>()) { XXH3_128bits_reset(m_state->State); }
// Defined here because unique_ptr needs the complete TState to delete it.
THasher::~THasher() = default;

void THasher::Add(const void* data, size_t size) { XXH3_128bits_update(m_state->State, data, size); }

TContentHash THasher::Digest() const
{
    const XXH128_hash_t h = XXH3_128bits_digest(m_state->State);
    return {h.high64, h.low64};
}

QString TContentHash::Hex() const
{
    XXH128_canonical_t canonical;
    // The library's struct has its low half first, ours the high half. The canonical form is
    // big-endian, so High 1 and Low 2 print as 15 zeros, 1, 15 zeros, 2.
    XXH128_canonicalFromHash(&canonical, XXH128_hash_t{Low, High});
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(canonical.digest), sizeof canonical.digest).toHex());
}

std::optional<TContentHash> TContentHash::FromHex(QStringView text)
{
    if (text.size() != 32)
        return std::nullopt;
    bool okHigh = false, okLow = false;
    const TContentHash hash{text.first(16).toULongLong(&okHigh, 16), text.last(16).toULongLong(&okLow, 16)};
    // toULongLong takes a sign and blanks; a hash is digits only.
    for (const QChar c : text)
        if (!c.isDigit() && !(c.toLower() >= u'a' && c.toLower() <= u'f'))
            return std::nullopt;
    if (!okHigh || !okLow)
        return std::nullopt;
    return hash;
}

std::optional<TContentHash> HashOpenFile(int fd, int* code)
{
    THasher hasher;
    std::vector<char> buffer(1 << 20);
    // A short read does no harm, as the offset moves by what arrived. An empty file gives the hash
    // of no bytes.
    for (off_t offset = 0;;) {
        const ssize_t n = RetryInterrupted([&] { return ::pread(fd, buffer.data(), buffer.size(), offset); });
        if (n < 0) {
            *code = errno;
            return std::nullopt;
        }
        if (n == 0)
            return hasher.Digest();
        hasher.Add(buffer.data(), size_t(n));
        offset += n;
    }
}

std::optional<TContentHash> HashFile(const QString& path, QString* error)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    // Saved before another call can change errno. It matters only if the open failed; a read error
    // overwrites it, and close cannot.
    int code = errno;
    std::optional<TContentHash> hash;
    if (fd >= 0) {
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
        hash = HashOpenFile(fd, &code);
        ::close(fd);
    }
    if (!hash && error)
        *error = QString::fromLocal8Bit(std::strerror(code));
    return hash;
}
