/*
 * Reads the file to send through a POSIX descriptor: Open has to succeed before Read, and each
 * Read goes on where the last one stopped.
 */
#include "SourceFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

SourceFile::~SourceFile()
{
    if (descriptor >= 0)
        close(descriptor);
}

bool SourceFile::Open(const std::string& path)
{
    descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        error = errno;
        return false;
    }
    struct stat info;
    if (fstat(descriptor, &info) != 0) {
        error = errno;
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        // No call failed, so 0 sets this refusal apart from an errno.
        error = 0;
        return false;
    }
    size = static_cast<uint64_t>(info.st_size);
    return true;
}

bool SourceFile::Read(unsigned char* buffer, size_t count)
{
    size_t filled = 0;
    // read may return fewer bytes than asked, so the loop goes on until count is reached.
    while (filled < count) {
        const ssize_t got = read(descriptor, buffer + filled, count - filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            error = got < 0 ? errno : 0;
            return false;
        }
        filled += static_cast<size_t>(got);
    }
    return true;
}
