#pragma once

#include <windows.h>

// The calls that end a destination file's life on Windows.
struct FileEndCalls {
    BOOL(WINAPI* flush)(HANDLE file) = FlushFileBuffers;
    BOOL(WINAPI* close)(HANDLE file) = CloseHandle;
};
