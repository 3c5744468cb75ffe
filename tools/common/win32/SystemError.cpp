/*
 * Words and sorts GetLastError codes, asking the system for its message in US English.
 */
#include "SystemError.h"

#include <windows.h>

std::string SystemErrorText(int error)
{
    char* text = nullptr;
    // The system allocates the buffer, so the address of `text` is passed and LocalFree must
    // follow the copy. Inserts are ignored because no arguments are given for them.
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        static_cast<DWORD>(error), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), reinterpret_cast<char*>(&text),
        0, nullptr);
    if (length == 0)
        return "error " + std::to_string(error);
    std::string words(text, length);
    LocalFree(text);
    // Said inside a sentence, as strerror's words are: no stop, no line end.
    while (!words.empty() && (words.back() == '\n' || words.back() == '\r' || words.back() == '.'
                              || words.back() == ' '))
        words.pop_back();
    return words;
}

int LastSystemError()
{
    return static_cast<int>(GetLastError());
}

// Creating a file that exists gives the first code, creating a folder that exists the second.
bool NameTaken(int error)
{
    return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
}
