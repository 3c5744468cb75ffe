#pragma once

#include "FailureClassification.h"
#include "FileDescriptor.h"
#include "ReceptionResult.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// The calls that end the file's life, which a test may replace to make them
// fail as a full quota or a network file system can, long after the writes
// seemed to succeed.
struct FileEndCalls {
    int (*sync)(int descriptor) = ::fdatasync;
    int (*close)(int descriptor) = ::close;
};

// The file a reception writes: opened for writing, created if missing,
// locked against other writers, and only then emptied, so that a file that
// cannot be opened or locked is left as it was.
class DestinationFile {
public:
    DestinationFile() = default;
    explicit DestinationFile(FileEndCalls calls) : calls(calls) {}

    // Closes any file still held first. A failure leaves nothing open and a
    // file that was there as it was; a missing one may be left created, empty.
    bool Create(const std::string& path);
    // Writes the `count` bytes and returns how many were written: fewer on a
    // failed write, with the reason in Failure().
    size_t Write(const unsigned char* bytes, size_t count);
    // Ends a complete reception: checks that the path still names the file
    // written and that the file holds just the bytes written (the lock binds
    // only programs that ask for it, so another may have deleted, truncated
    // or written into it), flushes it to stable storage and closes it. False,
    // with the reason in Failure(), when any of that fails; the file is
    // closed either way, and kept.
    bool Finish();
    void Close();

    // The last failed write, check or flush, classified.
    ReceptionFailure Failure() const;
    // The errno of the last failure.
    int Error() const { return lastError; }

private:
    bool Untouched(struct stat& held);

    FileEndCalls calls;
    FileDescriptor descriptor;
    uint64_t written = 0;
    FileProblem problem = FileProblem::System;
    int lastError = 0;
    std::string fullPath;
};
