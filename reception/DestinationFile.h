#pragma once

#include "FileDescriptor.h"

#include <cstddef>
#include <string>

// The file a reception writes: opened for writing, created if missing,
// locked against other writers, and only then emptied, so that a file that
// cannot be opened or locked is left as it was.
class DestinationFile {
public:
    // Closes any file still held first. A failure leaves nothing open and a
    // file that was there as it was; a missing one may be left created, empty.
    bool Create(const std::string& path);
    // Writes the `count` bytes and returns how many were written: fewer on a
    // failed write, with the reason in ErrorMessage().
    size_t Write(const unsigned char* bytes, size_t count);
    void Close();

    // The cause of the last failure, with the file's full path, in the words
    // the user is shown.
    std::string ErrorMessage() const;
    // The errno of the last failure.
    int Error() const { return lastError; }

private:
    FileDescriptor descriptor;
    int lastError = 0;
    std::string fullPath;
};
