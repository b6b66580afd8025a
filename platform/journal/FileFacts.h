#pragma once
// What a journal remembers of a file to know it again later, in one of two ways:
//   - by identity: its inode, size and modification time to the nanosecond, as rsync and git
//     tell a file unchanged. Nothing is read, which suits a file renamed or moved within its
//     file system: it stays the same file. Rewriting it changes its time or size, and a file
//     put in its place has another inode.
//   - by content: its size and a hash of the first and last 64 KiB, for a file that becomes
//     another one (a copy, a move to another file system, a turned photo). It tells a photo
//     from another file or a changed one without reading it whole; it is no proof against a
//     deliberate forgery, nor meant to be.

#include <QString>

struct TFileFacts {
    bool Exists = false;   // false: no file there, or it could not be read
    qint64 Size = 0;
    qint64 MTimeSec = 0;   // modification time, seconds and nanoseconds since the epoch
    qint64 MTimeNsec = 0;
    quint64 Inode = 0;
    quint64 Device = 0;    // only to tell whether two paths share a file system; never journaled
    quint64 Hash = 0;      // of the first and last 64 KiB (the whole file when smaller)
    bool Hashed = false;   // Hash was read: the file is known by its content, else by its identity

    // True when this file, as found now (read with its hash), is the one Journaled describes:
    // the same content where the journal hashed it, else the same inode, size and time.
    bool Matches(const TFileFacts& journaled) const
    {
        if (!Exists || !journaled.Exists || Size != journaled.Size)
            return false;
        if (journaled.Hashed)
            return Hashed && Hash == journaled.Hash;
        return Inode == journaled.Inode && MTimeSec == journaled.MTimeSec && MTimeNsec == journaled.MTimeNsec;
    }
};

namespace FileFacts {

inline constexpr qint64 HashedEnd = 64 * 1024;

// The facts of the regular file at Path with its content hash (symbolic links followed).
TFileFacts Read(const QString& path);

// The size, times and identity of Path, a file or a folder, without reading it (Exists false
// when there is nothing there).
TFileFacts Stat(const QString& path);

// True when the file system holding Path keeps a file's inode number for its life, across
// renames and mounts. Others (FAT and exFAT cards, FUSE, SMB shares, overlays) may number a
// file anew when it is looked at again: a file there is known by its content.
bool KeepsInodes(const QString& path);

// The hash of Bytes as Read computes it over a file's head and tail.
quint64 Hash(const char* bytes, qint64 size, quint64 seed);

} // namespace FileFacts
