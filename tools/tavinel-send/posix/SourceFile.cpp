/*
 * Opens a regular file through a descriptor, records its size and reads exact amounts from it,
 * leaving the reason for a failure in `error`.
 */
#include "SourceFile.h"

#include "DescriptorIo.h"
#include "FileDescriptor.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

struct SourceFile::Held {
    FileDescriptor descriptor;
};

SourceFile::SourceFile() : held(std::make_unique<Held>())
{
}

SourceFile::~SourceFile() = default;

bool SourceFile::Open(const std::string& path)
{
    size = 0;
    held->descriptor.Reset(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!held->descriptor.IsOpen()) {
        error = errno;
        return false;
    }
    struct stat info;
    if (fstat(held->descriptor.Get(), &info) != 0) {
        // errno is saved before Reset, as a later call could overwrite it.
        error = errno;
        held->descriptor.Reset();
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        // Zero, which is no errno value, marks a path that opened but is no regular file, such as
        // a folder.
        error = 0;
        held->descriptor.Reset();
        return false;
    }
    size = static_cast<uint64_t>(info.st_size);
    return true;
}

bool SourceFile::Read(unsigned char* buffer, size_t count)
{
    if (ReadAll(held->descriptor.Get(), buffer, count) == count)
        return true;
    error = errno;
    return false;
}
