#include "DestinationFile.h"

#include "DescriptorIo.h"
#include "FailureClassification.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string AbsolutePath(const std::string& path)
{
    std::error_code ignored;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ignored);
    return absolute.empty() ? path : absolute.lexically_normal().string();
}

} // namespace

bool DestinationFile::Create(const std::string& path)
{
    Close();
    fullPath = AbsolutePath(path);
    written = 0;
    problem = FileProblem::System;
    // Non-blocking only while opening: a named pipe with no reader must
    // fail here rather than hang the window. Appending: a program that
    // truncates the file, or writes past its end, moves where the next bytes
    // land, and the size checked at the end shows it.
    descriptor.Reset(open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK, 0666));
    if (!descriptor.IsOpen()) {
        lastError = errno;
        return false;
    }
    const int file = descriptor.Get();
    fcntl(file, F_SETFL, fcntl(file, F_GETFL) & ~O_NONBLOCK);
    struct stat info;
    const bool locked = flock(file, LOCK_EX | LOCK_NB) == 0;
    const bool emptied = locked && fstat(file, &info) == 0
        && (!S_ISREG(info.st_mode) || ftruncate(file, 0) == 0);
    if (!emptied) {
        lastError = errno;
        Close();
        return false;
    }
    return true;
}

size_t DestinationFile::Write(const unsigned char* bytes, size_t count)
{
    const size_t done = WriteAll(descriptor.Get(), bytes, count);
    written += done;
    if (done < count)
        lastError = errno;
    return done;
}

bool DestinationFile::Finish()
{
    struct stat held{};
    bool finished = Untouched(held);
    // A pipe or a device has no storage of its own to flush.
    if (finished && S_ISREG(held.st_mode) && calls.sync(descriptor.Get()) != 0) {
        lastError = errno;
        finished = false;
    }
    // A failed close has still closed the descriptor: never close it twice.
    if (calls.close(descriptor.Release()) != 0 && finished) {
        lastError = errno;
        finished = false;
    }
    return finished;
}

bool DestinationFile::Untouched(struct stat& held)
{
    struct stat named{};
    if (fstat(descriptor.Get(), &held) != 0) {
        lastError = errno;
        return false;
    }
    if (stat(fullPath.c_str(), &named) != 0 || named.st_dev != held.st_dev
        || named.st_ino != held.st_ino) {
        problem = FileProblem::Replaced;
        return false;
    }
    if (S_ISREG(held.st_mode) && static_cast<uint64_t>(held.st_size) != written) {
        problem = FileProblem::Altered;
        return false;
    }
    return true;
}

void DestinationFile::Close()
{
    descriptor.Reset();
}

ReceptionFailure DestinationFile::Failure() const
{
    return ClassifyFileFailure(fullPath, problem, lastError);
}
