#include "FileNamePattern.h"

#include "DestinationFile.h"
#include "WideText.h"

#include <windows.h>

namespace {

uint64_t FileIndex(const BY_HANDLE_FILE_INFORMATION& information)
{
    return uint64_t{information.nFileIndexHigh} << 32 | information.nFileIndexLow;
}

// The reserved file itself, still empty and no link nor folder.
bool StillOurs(const BY_HANDLE_FILE_INFORMATION& information, const ReservedFile& file)
{
    const DWORD notAFile = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
    return information.dwVolumeSerialNumber == file.device && FileIndex(information) == file.inode
        && (information.dwFileAttributes & notAFile) == 0 && information.nFileSizeHigh == 0
        && information.nFileSizeLow == 0;
}

} // namespace

std::optional<ReservedFile> ReserveFile(const std::string& path, DestinationFile& file)
{
    // Made new: a file that appears between a look and a create is never
    // overwritten.
    if (!file.Open(path, DestinationOpening::New)) {
        SetLastError(static_cast<DWORD>(file.Error()));
        return std::nullopt;
    }
    BY_HANDLE_FILE_INFORMATION information{};
    GetFileInformationByHandle(file.Handle(), &information);
    return ReservedFile{path, information.dwVolumeSerialNumber, FileIndex(information)};
}

// Deleted through the handle it was checked by, so that a file put in its
// place meanwhile is never the one deleted.
void GiveBackUnusedFile(const ReservedFile& file)
{
    const HANDLE named = CreateFileW(WideText(file.path).c_str(), DELETE | FILE_READ_ATTRIBUTES,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                     FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (named == INVALID_HANDLE_VALUE)
        return;
    BY_HANDLE_FILE_INFORMATION information{};
    if (GetFileInformationByHandle(named, &information) && StillOurs(information, file)) {
        FILE_DISPOSITION_INFO deletion{TRUE};
        SetFileInformationByHandle(named, FileDispositionInfo, &deletion, sizeof deletion);
    }
    CloseHandle(named);
}

int FolderRefusalError(const std::string& folder)
{
    const DWORD attributes = GetFileAttributesW(WideText(folder).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return static_cast<int>(GetLastError());
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? 0 : ERROR_DIRECTORY;
}
