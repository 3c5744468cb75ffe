// Runs a program in a console of its own and this helper's and, once a file
// it writes holds some bytes, presses Ctrl-C in the console as a user
// would; exits with the program's status. The program's output goes where
// the helper's went.
//   stop-during-run.exe FILE BYTES PROGRAM [ARGUMENTS...]

#include <windows.h>

#include <cwchar>
#include <string>

namespace {

// The console's Ctrl-C reaches this helper too: it goes on waiting.
BOOL WINAPI KeepWaiting(DWORD)
{
    return TRUE;
}

std::wstring Quoted(const std::wstring& word)
{
    return L"\"" + word + L"\"";
}

// Wine gives a program started without a terminal a console that takes no
// Ctrl-C: a new one does. Its output stays where it was.
bool NewConsole(STARTUPINFOW& startup)
{
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nullptr;
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    SetHandleInformation(startup.hStdOutput, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    SetHandleInformation(startup.hStdError, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    FreeConsole();
    return AllocConsole();
}

bool HoldsBytes(const wchar_t* path, long long bytes)
{
    WIN32_FILE_ATTRIBUTE_DATA file;
    if (!GetFileAttributesExW(path, GetFileExInfoStandard, &file))
        return false;
    return (static_cast<long long>(file.nFileSizeHigh) << 32 | file.nFileSizeLow) >= bytes;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 4) {
        std::fwprintf(stderr, L"usage: stop-during-run.exe FILE BYTES PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    std::wstring command;
    for (int at = 3; at < argc; ++at)
        command += (command.empty() ? L"" : L" ") + Quoted(argv[at]);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (!NewConsole(startup)) {
        std::fwprintf(stderr, L"stop-during-run: no console (error %lu)\n", GetLastError());
        return 2;
    }
    SetConsoleCtrlHandler(KeepWaiting, TRUE);
    PROCESS_INFORMATION program{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &program)) {
        std::fwprintf(stderr, L"stop-during-run: cannot start %ls (error %lu)\n", argv[3], GetLastError());
        return 2;
    }
    const long long bytes = std::wcstoll(argv[2], nullptr, 10);
    while (WaitForSingleObject(program.hProcess, 20) == WAIT_TIMEOUT) {
        if (HoldsBytes(argv[1], bytes)) {
            GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
            break;
        }
    }
    WaitForSingleObject(program.hProcess, INFINITE);
    DWORD status = 2;
    GetExitCodeProcess(program.hProcess, &status);
    return static_cast<int>(status);
}
