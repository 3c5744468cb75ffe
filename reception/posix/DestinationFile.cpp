#include "DestinationFile.h"

#include "DescriptorIo.h"
#include "FailureClassification.h"
#include "FileDescriptor.h"
#include "FileEndCalls.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

struct DestinationFile::Held {
    FileEndCalls calls;
    FileDescriptor descriptor;
    // The same file, for reading it back: the descriptor written through
    // may only write.
    FileDescriptor reader;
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

DestinationFile::DestinationFile() : held(std::make_unique<Held>())
{
}

DestinationFile::DestinationFile(const FileEndCalls& calls) : held(std::make_unique<Held>(Held{calls, {}, {}, {}}))
{
}

DestinationFile::~DestinationFile() = default;

bool DestinationFile::Open(const std::string& path, DestinationOpening opening)
{
    Close();
    fullPath = AbsolutePath(path);
    problem = FileProblem::System;
    held->descriptor.Reset(open(path.c_str(), OpenFlags(opening), 0666));
    if (!held->descriptor.IsOpen())
        return Failed();
    const int file = held->descriptor.Get();
    fcntl(file, F_SETFL, fcntl(file, F_GETFL) & ~O_NONBLOCK);
    struct stat info;
    const bool locked = flock(file, LOCK_EX | LOCK_NB) == 0 && fstat(file, &info) == 0;
    // A pipe or a device keeps nothing to read back.
    if (locked && S_ISREG(info.st_mode))
        held->reader.Reset(OpenForReading(file));
    if (!locked || (S_ISREG(info.st_mode) && !held->reader.IsOpen())) {
        Failed();
        Close();
        return false;
    }
    written = 0;
    writtenDigest.emplace();
    return true;
}

bool DestinationFile::IsOpen() const
{
    return held->descriptor.IsOpen();
}

bool DestinationFile::Empty()
{
    written = 0;
    writtenDigest.emplace();
    if (!held->reader.IsOpen() || ftruncate(held->descriptor.Get(), 0) == 0)
        return true;
    return Failed();
}

size_t DestinationFile::Write(const unsigned char* bytes, size_t count)
{
    const size_t done = WriteAll(held->descriptor.Get(), bytes, count);
    written += done;
    writtenDigest->Add(bytes, done);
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
    held->reader.Reset();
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
    if (S_ISREG(info.st_mode) && !ReadsBackAsWritten()) {
        problem = lastError == 0 ? FileProblem::Altered : FileProblem::System;
        return false;
    }
    return true;
}

// Reads from the page cache, where the bytes just written still are: a
// second or so for a gigabyte, against hours for the line to bring it.
bool DestinationFile::ReadsBackAsWritten()
{
    ContentDigest readBack = ContentDigest::SeededAs(*writtenDigest);
    std::array<unsigned char, 64 * 1024> block;
    uint64_t length = 0;
    for (;;) {
        const size_t got = ReadAll(held->reader.Get(), block.data(), block.size());
        readBack.Add(block.data(), got);
        length += got;
        if (got == block.size())
            continue;
        // errno is 0 at the file's end.
        lastError = errno;
        return lastError == 0 && length == written && readBack.SoFar() == writtenDigest->SoFar();
    }
}

bool DestinationFile::Failed()
{
    lastError = errno;
    return false;
}

void DestinationFile::Close()
{
    held->reader.Reset();
    held->descriptor.Reset();
}

FileHandle DestinationFile::Handle() const
{
    return held->descriptor.Get();
}
