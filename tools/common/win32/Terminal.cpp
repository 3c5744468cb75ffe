#include "Terminal.h"

#include <io.h>
#include <windows.h>

namespace {

bool ConsoleOf(int descriptor, CONSOLE_SCREEN_BUFFER_INFO& console)
{
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
    return handle != INVALID_HANDLE_VALUE && GetConsoleScreenBufferInfo(handle, &console);
}

} // namespace

// A console only: the C library calls the NUL device a terminal too.
bool IsTerminal(int descriptor)
{
    CONSOLE_SCREEN_BUFFER_INFO console;
    return ConsoleOf(descriptor, console);
}

unsigned TerminalColumns(int descriptor)
{
    CONSOLE_SCREEN_BUFFER_INFO console;
    if (!ConsoleOf(descriptor, console))
        return 0;
    return static_cast<unsigned>(console.srWindow.Right - console.srWindow.Left + 1);
}
