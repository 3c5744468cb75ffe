#include "SourceFile.h"

#include "WideText.h"

#include <windows.h>

struct SourceFile::Held {
    HANDLE file = INVALID_HANDLE_VALUE;

    void Close()
    {
        if (file != INVALID_HANDLE_VALUE)
            CloseHandle(file);
        file = INVALID_HANDLE_VALUE;
    }
};

namespace {

// A file on a disk, as opposed to a folder, a device or a pipe.
bool IsRegularFile(HANDLE file)
{
    BY_HANDLE_FILE_INFORMATION information;
    return GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &information)
        && (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

} // namespace

SourceFile::SourceFile() : held(std::make_unique<Held>())
{
}

SourceFile::~SourceFile()
{
    held->Close();
}

// Folders open too (backup semantics), so that one is told as no file
// rather than as a refusal.
bool SourceFile::Open(const std::string& path)
{
    size = 0;
    held->Close();
    held->file = CreateFileW(WideText(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (held->file == INVALID_HANDLE_VALUE) {
        error = static_cast<int>(GetLastError());
        return false;
    }
    LARGE_INTEGER length;
    if (!IsRegularFile(held->file) || !GetFileSizeEx(held->file, &length)) {
        error = 0;
        held->Close();
        return false;
    }
    size = static_cast<uint64_t>(length.QuadPart);
    return true;
}

// A file that ends early reads 0 bytes with no error.
bool SourceFile::Read(unsigned char* buffer, size_t count)
{
    size_t done = 0;
    while (done < count) {
        DWORD got = 0;
        if (!ReadFile(held->file, buffer + done, static_cast<DWORD>(count - done), &got, nullptr)) {
            error = static_cast<int>(GetLastError());
            return false;
        }
        if (got == 0) {
            error = 0;
            return false;
        }
        done += got;
    }
    return true;
}
