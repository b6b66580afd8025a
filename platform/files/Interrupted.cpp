/*
 * Carries raw reads and writes through to the full size asked, adding up what each call moved and
 * asking again for the rest.
 */
#include "platform/files/Interrupted.h"

#include <unistd.h>

bool WriteAll(int fd, const char* data, qint64 size)
{
    for (qint64 done = 0; done < size;) {
        const ssize_t n = RetryInterrupted([&] { return ::write(fd, data + done, size_t(size - done)); });
        if (n < 0)
            return false;
        if (n == 0) {
            errno = EIO;  // a write that takes nothing would never end
            return false;
        }
        done += n;
    }
    return true;
}

qint64 ReadAt(int fd, char* buffer, qint64 size, qint64 offset)
{
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = RetryInterrupted([&] { return ::pread(fd, buffer + done, size_t(size - done), off_t(offset + done)); });
        if (n < 0)
            return -1;
        // The file ended: 100 bytes asked at offset 80 of a 90-byte file answer 10.
        if (n == 0)
            break;
        done += n;
    }
    return done;
}
