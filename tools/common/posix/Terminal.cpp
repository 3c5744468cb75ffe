/*
 * Asks the terminal driver about a descriptor; zero columns means that the width is unknown.
 */
#include "Terminal.h"

#include <sys/ioctl.h>
#include <unistd.h>

bool IsTerminal(int descriptor)
{
    return isatty(descriptor) == 1;
}

unsigned TerminalColumns(int descriptor)
{
    winsize size{};
    return ioctl(descriptor, TIOCGWINSZ, &size) == 0 ? size.ws_col : 0;
}
