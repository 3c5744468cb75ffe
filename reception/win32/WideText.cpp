/*
 * Converts between UTF-8 and UTF-16 in two calls each way: the first, given no buffer, only counts
 * the units needed, and the second fills a string of that size. The length is passed explicitly,
 * so no terminator is counted.
 */
#include "WideText.h"

#include <windows.h>

std::wstring WideText(const std::string& text)
{
    const int length = static_cast<int>(text.size());
    std::wstring wide(MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), length, wide.data(), static_cast<int>(wide.size()));
    return wide;
}

std::string Utf8Text(const std::wstring& text)
{
    const int length = static_cast<int>(text.size());
    std::string narrow(WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), length, narrow.data(), static_cast<int>(narrow.size()), nullptr,
                        nullptr);
    return narrow;
}
