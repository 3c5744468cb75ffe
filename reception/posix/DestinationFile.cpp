#include "DestinationFile.h"

#include "DescriptorIo.h"
#include "FailureClassification.h"
#include "FileDescriptor.h"
#include "FileEndCalls.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

struct DestinationFile::Held {
    FileEndCalls calls;
    FileDescriptor descriptor;
    // The file held, as last looked at.
    struct stat info{};
};

namespace {

std::string AbsolutePath(const std::string& path)
{
    std::error_code ignored;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ignored);
    return absolute.empty() ? path : absolute.lexically_normal().string();
}

} // namespace

DestinationFile::DestinationFile() : held(std::make_unique<Held>())
{
}

DestinationFile::DestinationFile(const FileEndCalls& calls) : held(std::make_unique<Held>(Held{calls, {}, {}}))
{
}

DestinationFile::~DestinationFile() = default;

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
    FileDescriptor& descriptor = held->descriptor;
    descriptor.Reset(open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK, 0666));
    if (!descriptor.IsOpen())
        return Failed();
    const int file = descriptor.Get();
    fcntl(file, F_SETFL, fcntl(file, F_GETFL) & ~O_NONBLOCK);
    struct stat info;
    const bool locked = flock(file, LOCK_EX | LOCK_NB) == 0;
    const bool emptied = locked && fstat(file, &info) == 0
        && (!S_ISREG(info.st_mode) || ftruncate(file, 0) == 0);
    if (!emptied) {
        Failed();
        Close();
        return false;
    }
    return true;
}

size_t DestinationFile::Write(const unsigned char* bytes, size_t count)
{
    const size_t done = WriteAll(held->descriptor.Get(), bytes, count);
    written += done;
    if (done < count)
        Failed();
    return done;
}

bool DestinationFile::Finish()
{
    bool finished = Untouched();
    // A pipe or a device has no storage of its own to flush.
    if (finished && S_ISREG(held->info.st_mode) && held->calls.sync(held->descriptor.Get()) != 0)
        finished = Failed();
    // A failed close has still closed the descriptor: never close it twice.
    if (held->calls.close(held->descriptor.Release()) != 0 && finished)
        finished = Failed();
    return finished;
}

bool DestinationFile::Untouched()
{
    struct stat& info = held->info;
    info = {};
    struct stat named{};
    if (fstat(held->descriptor.Get(), &info) != 0)
        return Failed();
    if (stat(fullPath.c_str(), &named) != 0 || named.st_dev != info.st_dev
        || named.st_ino != info.st_ino) {
        problem = FileProblem::Replaced;
        return false;
    }
    if (S_ISREG(info.st_mode) && static_cast<uint64_t>(info.st_size) != written) {
        problem = FileProblem::Altered;
        return false;
    }
    return true;
}

bool DestinationFile::Failed()
{
    lastError = errno;
    return false;
}

void DestinationFile::Close()
{
    held->descriptor.Reset();
}

ReceptionFailure DestinationFile::Failure() const
{
    return ClassifyFileFailure(fullPath, problem, lastError);
}
