/*
 * Reduces the running module's full path to its stem: `C:\Tools\recv.exe` gives `recv`.
 */
#include "ApplicationName.h"

#include <windows.h>

#include <filesystem>

std::wstring ApplicationName()
{
    wchar_t path[MAX_PATH * 4];
    const DWORD length = GetModuleFileNameW(nullptr, path, static_cast<DWORD>(std::size(path)));
    return std::filesystem::path(std::wstring(path, length)).stem().wstring();
}
