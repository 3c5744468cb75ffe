#pragma once

#include "FailureClassification.h"
#include "FileDescriptor.h"
#include "ReceptionResult.h"
#include "Sha256.h"

#include <cstddef>
#include <cstdint>
#include <optional>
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

// How the destination's name is taken: only where no file (nor link) has
// it; or an existing file, never through a link; or the file a link leads
// to, as the user asked for it.
enum class DestinationOpening { New, Replacing, ThroughLink };

// The file a reception writes: opened once, by name, for writing, created if
// missing and locked against other writers; from then on only its
// descriptor is used, so that a link or another file put in its place later
// is never written. Emptied only when the reception starts, so that a file
// that cannot be opened or locked is left as it was.
class DestinationFile {
public:
    DestinationFile() = default;
    explicit DestinationFile(FileEndCalls calls) : calls(calls) {}

    // Closes any file still held first. A failure leaves nothing open and a
    // file that was there as it was; a missing one may be left created, empty.
    bool Open(const std::string& path, DestinationOpening opening);
    bool IsOpen() const { return descriptor.IsOpen(); }
    // Empties the file held, if it is a regular file; nothing written yet.
    bool Empty();
    // Opens by Replacing, and empties the file.
    bool Create(const std::string& path);
    // Writes the `count` bytes and returns how many were written: fewer on a
    // failed write, with the reason in Failure().
    size_t Write(const unsigned char* bytes, size_t count);
    // Ends a reception: checks that the path still names the file written
    // and that the file, read back through its descriptor, holds just the
    // bytes written, same length and same SHA-256 (the lock binds only
    // programs that ask for it, so another may have deleted, truncated,
    // refilled or written into it), flushes it to stable storage and closes
    // it. False, with the reason in Failure(), when any of that fails; the
    // file is closed either way, and kept.
    bool Finish();
    void Close();

    // The file held, for the caller to tell it from another of that name.
    int Descriptor() const { return descriptor.Get(); }
    // The last failed write, check or flush, classified.
    ReceptionFailure Failure() const;
    // The errno of the last failure.
    int Error() const { return lastError; }

private:
    bool Untouched(struct stat& held);
    bool ReadsBackAsWritten();

    FileEndCalls calls;
    FileDescriptor descriptor;
    // The same file, for reading it back: the descriptor written through
    // may only write.
    FileDescriptor reader;
    uint64_t written = 0;
    std::optional<Sha256> writtenDigest;
    FileProblem problem = FileProblem::System;
    int lastError = 0;
    std::string fullPath;
};
