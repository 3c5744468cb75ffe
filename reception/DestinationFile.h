#pragma once

#include "FailureClassification.h"
#include "ReceptionResult.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// The calls that end the file's life, which a test may replace to make them
// fail as a full quota or a network file system can, long after the writes
// seemed to succeed: each system's own (posix/FileEndCalls.h).
struct FileEndCalls;

// The file a reception writes: opened for writing, created if missing,
// locked against other writers, and only then emptied, so that a file that
// cannot be opened or locked is left as it was.
class DestinationFile {
public:
    DestinationFile();
    explicit DestinationFile(const FileEndCalls& calls);
    DestinationFile(const DestinationFile&) = delete;
    DestinationFile& operator=(const DestinationFile&) = delete;
    ~DestinationFile();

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
    // The system's error of the last failure (errno, or Windows' last error).
    int Error() const { return lastError; }

private:
    // The system's hold on the file, and the calls that end it.
    struct Held;

    // Whether the path still names the file held, holding just the bytes
    // written; sets the problem when not.
    bool Untouched();
    // Records the system's last error as the reason of a failure.
    bool Failed();

    std::unique_ptr<Held> held;
    uint64_t written = 0;
    FileProblem problem = FileProblem::System;
    int lastError = 0;
    std::string fullPath;
};
