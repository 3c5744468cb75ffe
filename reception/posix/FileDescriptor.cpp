#include "FileDescriptor.h"

#include <unistd.h>

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept
{
    if (this != &other)
        Reset(other.Release());
    return *this;
}

void FileDescriptor::Reset(int other)
{
    // Not retried after EINTR: Linux frees the descriptor whatever close
    // returns, and a retry could close one another thread just opened.
    if (descriptor >= 0)
        close(descriptor);
    descriptor = other;
}

int FileDescriptor::Release()
{
    const int held = descriptor;
    descriptor = -1;
    return held;
}
