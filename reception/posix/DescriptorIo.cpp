/*
 * Wraps read and write so that signals and partial transfers do not end them early; the two
 * full-count loops return the bytes moved and explain a shortfall through errno.
 */
#include "DescriptorIo.h"

#include <cerrno>
#include <unistd.h>

ssize_t ReadSome(int descriptor, unsigned char* buffer, size_t count)
{
    ssize_t got;
    do {
        got = read(descriptor, buffer, count);
    } while (got < 0 && errno == EINTR);
    return got;
}

size_t ReadAll(int descriptor, unsigned char* buffer, size_t count)
{
    size_t filled = 0;
    while (filled < count) {
        const ssize_t got = ReadSome(descriptor, buffer + filled, count - filled);
        if (got <= 0) {
            // read leaves errno alone at end of input, so a stale value would pass for a failure.
            if (got == 0)
                errno = 0;
            break;
        }
        filled += static_cast<size_t>(got);
    }
    return filled;
}

size_t WriteAll(int descriptor, const unsigned char* bytes, size_t count,
                const WaitForRoom& waitForRoom)
{
    size_t done = 0;
    while (done < count) {
        const ssize_t written = write(descriptor, bytes + done, count - done);
        if (written > 0) {
            done += static_cast<size_t>(written);
            continue;
        }
        if (written == 0) {
            errno = ENOSPC;
            break;
        }
        // Interrupted before any byte went, so the same range is tried again.
        if (errno == EINTR)
            continue;
        const bool full = errno == EAGAIN || errno == EWOULDBLOCK;
        if (!full || !waitForRoom || !waitForRoom()) {
            // waitForRoom may have changed errno, so the reason is set again.
            if (full)
                errno = EAGAIN;
            break;
        }
    }
    return done;
}
