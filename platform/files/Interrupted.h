#pragma once
// A system call that a signal interrupts before it did anything fails with EINTR and is
// simply made again; short reads and writes go on where they stopped. The one place that
// knows it: every raw read and write of the platform goes through here.

#include <QByteArray>
#include <cerrno>

// Calls Call again for as long as it fails with EINTR; answers its last result.
template <typename TCall>
auto RetryInterrupted(TCall call)
{
    for (;;) {
        const auto result = call();
        if (!(result < 0 && errno == EINTR))
            return result;
    }
}

// Writes all Size bytes of Data to Fd. False, with errno set, when a write fails.
bool WriteAll(int fd, const char* data, qint64 size);
inline bool WriteAll(int fd, const QByteArray& bytes) { return WriteAll(fd, bytes.constData(), bytes.size()); }

// Reads Size bytes at Offset of Fd into Buffer, fewer when the file ends first: the count
// read, or -1 with errno set when a read fails.
qint64 ReadAt(int fd, char* buffer, qint64 size, qint64 offset);
