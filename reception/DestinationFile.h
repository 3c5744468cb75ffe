#pragma once

#include "ContentDigest.h"
#include "FailureClassification.h"
#include "LineHandle.h"
#include "ReceptionResult.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The calls that end the file's life, which a test may replace to make them
// fail as a full quota or a network file system can, long after the writes
// seemed to succeed: each system's own (FileEndCalls.h in its folder).
struct FileEndCalls;

// How the destination's name is taken: only where no file (nor link) has
// it; or an existing file, never through a link; or the file a link leads
// to, as the user asked for it.
enum class DestinationOpening { New, Replacing, ThroughLink };

// The file a reception writes: opened once, by name, for writing, created if
// missing and locked against other writers; from then on only its handle is
// used, so that a link or another file put in its place later is never
// written. Emptied only when the reception starts, so that a file that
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
    bool Open(const std::string& path, DestinationOpening opening);
    bool IsOpen() const;
    // Empties the file held, if it is a regular file; nothing written yet.
    bool Empty();
    // Opens by Replacing, and empties the file.
    bool Create(const std::string& path);
    // Writes the `count` bytes and returns how many were written: fewer on a
    // failed write, with the reason in Failure().
    size_t Write(const unsigned char* bytes, size_t count);
    // Ends a reception: checks that the path still names the file written
    // and that the file, read back through its handle, holds just the bytes
    // written, same length and same digest (a lock may bind only programs
    // that ask for it, so another may have deleted, truncated, refilled or
    // written into it), flushes it to stable storage and closes it. False,
    // with the reason in Failure(), when any of that fails; the file is
    // closed either way, and kept.
    bool Finish();
    void Close();

    // The file held, for the caller to tell it from another of that name.
    FileHandle Handle() const;
    // The last failed write, check or flush, classified.
    ReceptionFailure Failure() const;
    // The system's error of the last failure (errno, or Windows' last error).
    int Error() const { return lastError; }

private:
    // The system's hold on the file, the handle it is read back through,
    // and the calls that end it.
    struct Held;

    // Whether the path still names the file held, holding just the bytes
    // written; sets the problem when not.
    bool Untouched();
    bool ReadsBackAsWritten();
    // Records the system's last error as the reason of a failure.
    bool Failed();

    std::unique_ptr<Held> held;
    uint64_t written = 0;
    std::optional<ContentDigest> writtenDigest;
    FileProblem problem = FileProblem::System;
    int lastError = 0;
    std::string fullPath;
};
