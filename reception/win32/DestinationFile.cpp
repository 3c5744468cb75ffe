#include "DestinationFile.h"

#include "FailureClassification.h"
#include "FileEndCalls.h"
#include "PathText.h"
#include "WideText.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <utility>
#include <windows.h>

struct DestinationFile::Held {
    FileEndCalls calls;
    HANDLE file = INVALID_HANDLE_VALUE;
    // The same file, for reading it back: opened again through the handle,
    // never through the name, which may lead elsewhere by now.
    HANDLE reader = INVALID_HANDLE_VALUE;
    // Whether the file held is one on a disk, with a size and storage of its
    // own, rather than a pipe or a device.
    bool onDisk = false;

    void CloseReader()
    {
        if (reader != INVALID_HANDLE_VALUE)
            CloseHandle(reader);
        reader = INVALID_HANDLE_VALUE;
    }
    void Close()
    {
        CloseReader();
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

// Created where nothing has the name; else an existing file, a link refused
// (opened as itself, then let go); or whatever a link leads to.
DWORD Disposition(DestinationOpening opening)
{
    return opening == DestinationOpening::New ? CREATE_NEW : OPEN_ALWAYS;
}

DWORD Flags(DestinationOpening opening)
{
    return opening == DestinationOpening::Replacing ? FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT
                                                    : FILE_ATTRIBUTE_NORMAL;
}

bool IsLink(HANDLE file)
{
    BY_HANDLE_FILE_INFORMATION information;
    return GetFileInformationByHandle(file, &information)
        && (information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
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

bool DestinationFile::Open(const std::string& path, DestinationOpening opening)
{
    Close();
    fullPath = AbsolutePath(path);
    problem = FileProblem::System;
    // Shared for reading only: no other program may write the file, or
    // delete or rename it, while the reception holds it.
    held->file = CreateFileW(WideText(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, Disposition(opening),
                             Flags(opening), nullptr);
    if (held->file == INVALID_HANDLE_VALUE)
        return Failed();
    if (opening == DestinationOpening::Replacing && IsLink(held->file)) {
        Close();
        SetLastError(ERROR_CANT_ACCESS_FILE);
        return Failed();
    }
    held->onDisk = GetFileType(held->file) == FILE_TYPE_DISK;
    // A pipe or a device keeps nothing to read back.
    if (held->onDisk)
        held->reader = ReOpenFile(held->file, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, 0);
    if (held->onDisk && held->reader == INVALID_HANDLE_VALUE) {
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
    return held->file != INVALID_HANDLE_VALUE;
}

bool DestinationFile::Empty()
{
    written = 0;
    writtenDigest.emplace();
    LARGE_INTEGER start{};
    if (!held->onDisk || (SetFilePointerEx(held->file, start, nullptr, FILE_BEGIN) && SetEndOfFile(held->file)))
        return true;
    return Failed();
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
    writtenDigest->Add(bytes, done);
    return done;
}

bool DestinationFile::Finish()
{
    bool finished = Untouched();
    if (finished && held->onDisk && !held->calls.flush(held->file))
        finished = Failed();
    held->CloseReader();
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
    if (!ReadsBackAsWritten()) {
        problem = lastError == 0 ? FileProblem::Altered : FileProblem::System;
        return false;
    }
    return true;
}

bool DestinationFile::ReadsBackAsWritten()
{
    LARGE_INTEGER start{};
    if (!SetFilePointerEx(held->reader, start, nullptr, FILE_BEGIN))
        return Failed();
    ContentDigest readBack = ContentDigest::SeededAs(*writtenDigest);
    std::array<unsigned char, 64 * 1024> block;
    uint64_t length = 0;
    DWORD got = 0;
    bool read = true;
    while ((read = ReadFile(held->reader, block.data(), static_cast<DWORD>(block.size()), &got, nullptr)) && got > 0) {
        readBack.Add(block.data(), got);
        length += got;
    }
    if (!read)
        return Failed();
    lastError = 0;
    return length == written && readBack.SoFar() == writtenDigest->SoFar();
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

FileHandle DestinationFile::Handle() const
{
    return held->file;
}
