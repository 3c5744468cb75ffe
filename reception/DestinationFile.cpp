#include "DestinationFile.h"

#include "DescriptorIo.h"
#include "FailureClassification.h"

#include <array>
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

// Non-blocking only while opening: a named pipe with no reader must fail
// here rather than hang the window. Appending: a program that truncates the
// file, or writes past its end, moves where the next bytes land, and the
// check at the end shows it.
int OpenFlags(DestinationOpening opening)
{
    constexpr int Writing = O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK;
    switch (opening) {
    case DestinationOpening::New: return Writing | O_EXCL;
    case DestinationOpening::Replacing: return Writing | O_NOFOLLOW;
    case DestinationOpening::ThroughLink: return Writing;
    }
    return Writing | O_EXCL;
}

// The file `descriptor` holds, opened again for reading: through the
// descriptor, never through the name, which may lead elsewhere by now.
int OpenForReading(int descriptor)
{
    const std::string held = "/proc/self/fd/" + std::to_string(descriptor);
    return open(held.c_str(), O_RDONLY | O_CLOEXEC);
}

} // namespace

bool DestinationFile::Open(const std::string& path, DestinationOpening opening)
{
    Close();
    fullPath = AbsolutePath(path);
    problem = FileProblem::System;
    descriptor.Reset(open(path.c_str(), OpenFlags(opening), 0666));
    if (!descriptor.IsOpen()) {
        lastError = errno;
        return false;
    }
    const int file = descriptor.Get();
    fcntl(file, F_SETFL, fcntl(file, F_GETFL) & ~O_NONBLOCK);
    struct stat info;
    const bool held = flock(file, LOCK_EX | LOCK_NB) == 0 && fstat(file, &info) == 0;
    // A pipe or a device keeps nothing to read back.
    if (held && S_ISREG(info.st_mode))
        reader.Reset(OpenForReading(file));
    if (!held || (S_ISREG(info.st_mode) && !reader.IsOpen())) {
        lastError = errno;
        Close();
        return false;
    }
    written = 0;
    writtenDigest.emplace();
    return true;
}

bool DestinationFile::Empty()
{
    written = 0;
    writtenDigest.emplace();
    if (!reader.IsOpen() || ftruncate(descriptor.Get(), 0) == 0)
        return true;
    lastError = errno;
    return false;
}

bool DestinationFile::Create(const std::string& path)
{
    if (Open(path, DestinationOpening::Replacing) && Empty())
        return true;
    Close();
    return false;
}

size_t DestinationFile::Write(const unsigned char* bytes, size_t count)
{
    const size_t done = WriteAll(descriptor.Get(), bytes, count);
    written += done;
    writtenDigest->Add(bytes, done);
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
    reader.Reset();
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
    if (S_ISREG(held.st_mode) && !ReadsBackAsWritten()) {
        problem = lastError == 0 ? FileProblem::Altered : FileProblem::System;
        return false;
    }
    return true;
}

// Reads from the page cache, where the bytes just written still are: a
// second or so for a gigabyte, against hours for the line to bring it.
bool DestinationFile::ReadsBackAsWritten()
{
    Sha256 readBack;
    std::array<unsigned char, 64 * 1024> block;
    uint64_t length = 0;
    for (;;) {
        const size_t got = ReadAll(reader.Get(), block.data(), block.size());
        readBack.Add(block.data(), got);
        length += got;
        if (got == block.size())
            continue;
        // errno is 0 at the file's end.
        lastError = errno;
        return lastError == 0 && length == written && readBack.HexDigest() == writtenDigest->HexDigest();
    }
}

void DestinationFile::Close()
{
    reader.Reset();
    descriptor.Reset();
}

ReceptionFailure DestinationFile::Failure() const
{
    return ClassifyFileFailure(fullPath, problem, lastError);
}
