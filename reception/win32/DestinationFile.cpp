#include "DestinationFile.h"

#include "FailureClassification.h"
#include "FileEndCalls.h"
#include "PathText.h"
#include "WideText.h"

#include <algorithm>
#include <filesystem>
#include <utility>
#include <windows.h>

struct DestinationFile::Held {
    FileEndCalls calls;
    HANDLE file = INVALID_HANDLE_VALUE;
    // Whether the file held is one on a disk, with a size and storage of its
    // own, rather than a pipe or a device.
    bool onDisk = false;

    void Close()
    {
        if (file != INVALID_HANDLE_VALUE)
            calls.close(file);
        file = INVALID_HANDLE_VALUE;
    }
};

namespace {

std::string AbsolutePath(const std::string& path)
{
    std::error_code ignored;
    const std::filesystem::path absolute = std::filesystem::absolute(PathOf(path), ignored);
    return absolute.empty() ? path : TextOf(absolute.lexically_normal());
}

// Which file a handle holds: its volume and its number there.
struct FileIdentity {
    DWORD volume = 0;
    DWORD indexHigh = 0;
    DWORD indexLow = 0;

    bool operator==(const FileIdentity&) const = default;
};

bool IdentityOf(HANDLE file, FileIdentity& identity)
{
    BY_HANDLE_FILE_INFORMATION information;
    if (!GetFileInformationByHandle(file, &information))
        return false;
    identity = {information.dwVolumeSerialNumber, information.nFileIndexHigh, information.nFileIndexLow};
    return true;
}

// The file the path names now, looked at without reading or writing it, so
// that our own hold, which lets nobody else write, does not stand in the way.
bool IdentityNamed(const std::string& path, FileIdentity& identity)
{
    const HANDLE named = CreateFileW(WideText(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (named == INVALID_HANDLE_VALUE)
        return false;
    const bool known = IdentityOf(named, identity);
    CloseHandle(named);
    return known;
}

} // namespace

DestinationFile::DestinationFile() : held(std::make_unique<Held>())
{
}

DestinationFile::DestinationFile(const FileEndCalls& calls) : held(std::make_unique<Held>(Held{calls}))
{
}

DestinationFile::~DestinationFile()
{
    Close();
}

bool DestinationFile::Create(const std::string& path)
{
    Close();
    fullPath = AbsolutePath(path);
    written = 0;
    problem = FileProblem::System;
    // Shared for reading only: no other program may write the file, or
    // delete or rename it, while the reception holds it. Emptied only once
    // held so.
    held->file = CreateFileW(WideText(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (held->file == INVALID_HANDLE_VALUE)
        return Failed();
    held->onDisk = GetFileType(held->file) == FILE_TYPE_DISK;
    if (held->onDisk && !SetEndOfFile(held->file)) {
        Failed();
        Close();
        return false;
    }
    return true;
}

size_t DestinationFile::Write(const unsigned char* bytes, size_t count)
{
    size_t done = 0;
    while (done < count) {
        // Each write at the file's end, wherever another program may have
        // moved it: the size checked at the end shows any such change.
        OVERLAPPED atEnd{};
        atEnd.Offset = atEnd.OffsetHigh = 0xFFFFFFFF;
        const DWORD part = static_cast<DWORD>(std::min<size_t>(count - done, 1u << 30));
        DWORD wrote = 0;
        if (!WriteFile(held->file, bytes + done, part, &wrote, held->onDisk ? &atEnd : nullptr) || wrote == 0) {
            Failed();
            break;
        }
        done += wrote;
    }
    written += done;
    return done;
}

bool DestinationFile::Finish()
{
    bool finished = Untouched();
    if (finished && held->onDisk && !held->calls.flush(held->file))
        finished = Failed();
    const HANDLE file = std::exchange(held->file, INVALID_HANDLE_VALUE);
    if (!held->calls.close(file) && finished)
        finished = Failed();
    return finished;
}

bool DestinationFile::Untouched()
{
    // A pipe or a device has no name to check, nor a size.
    if (!held->onDisk)
        return true;
    FileIdentity heldIdentity;
    if (!IdentityOf(held->file, heldIdentity))
        return Failed();
    FileIdentity namedIdentity;
    if (!IdentityNamed(fullPath, namedIdentity) || namedIdentity != heldIdentity) {
        problem = FileProblem::Replaced;
        return false;
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(held->file, &size))
        return Failed();
    if (static_cast<uint64_t>(size.QuadPart) != written) {
        problem = FileProblem::Altered;
        return false;
    }
    return true;
}

bool DestinationFile::Failed()
{
    lastError = static_cast<int>(GetLastError());
    return false;
}

void DestinationFile::Close()
{
    held->Close();
}

ReceptionFailure DestinationFile::Failure() const
{
    return ClassifyFileFailure(fullPath, problem, lastError);
}
