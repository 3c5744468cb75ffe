/*
 * Takes the arguments from the wide command line instead of argv, so they arrive as UTF-8 whatever
 * the code page.
 */
#include "ProgramStart.h"

#include "WideText.h"

#include <windows.h>
#include <shellapi.h>

std::vector<std::string> StartProgram(int, char**)
{
    SetConsoleOutputCP(CP_UTF8);
    int count = 0;
    wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    // A failed split leaves `words` null and the list empty.
    for (int at = 1; words != nullptr && at < count; ++at)
        arguments.push_back(Utf8Text(words[at]));
    LocalFree(words);
    return arguments;
}
