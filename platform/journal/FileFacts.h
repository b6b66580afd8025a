#pragma once
// What a journal remembers of a file to know it again later: its size, its modification time
// and a quick fingerprint of its content (the size and a hash of the first and last 64 KiB).
// The fingerprint tells a photo from another file or a changed one without reading it whole;
// it is no proof against a deliberate forgery, nor meant to be.

#include <QString>

struct TFileFacts {
    bool Exists = false;   // false: no file there, or it could not be read
    qint64 Size = 0;
    qint64 MTimeSec = 0;   // modification time, seconds and nanoseconds since the epoch
    qint64 MTimeNsec = 0;
    quint64 Hash = 0;      // of the first and last 64 KiB (the whole file when smaller)

    bool SameContent(const TFileFacts& other) const
    {
        return Exists && other.Exists && Size == other.Size && Hash == other.Hash;
    }
};

namespace FileFacts {

inline constexpr qint64 HashedEnd = 64 * 1024;

// The facts of the regular file at Path (symbolic links followed).
TFileFacts Read(const QString& path);

// The modification time of Path, a file or a folder, without reading it (Exists false when
// there is nothing there).
TFileFacts Times(const QString& path);

// The hash of Bytes as Read computes it over a file's head and tail.
quint64 Hash(const char* bytes, qint64 size, quint64 seed);

} // namespace FileFacts
