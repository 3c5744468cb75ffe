/*
 * Builds the texts of the Windows port tool as strings and prints nothing itself: the caller adds
 * the line end or wraps a text as a refusal. Where a text holds %1, Fill puts the listed word in
 * its place; the others are fixed.
 */
#include "ComPortTexts.h"

#include "ToolTexts.h"
#include "Translation.h"

// Only Windows says these, and there the tools speak English: no catalogue
// has them.

using ToolText::Quoted;
using Translation::Fill;

namespace ComPortText {

std::string Usage()
{
    return "Usage: tavinel-port list\n"
           "\n"
           "Lists the serial ports of this machine, by the COM name the receiver opens\n"
           "(tavinel-receive --port COMn), with what Device Manager calls each.\n"
           "On Windows the COM names are Windows' own: Device Manager, under \"Ports\n"
           "(COM & LPT)\", changes a port's number. There is no port map, so map, unmap\n"
           "and show are Linux's own.\n"
           "\n"
           "Options:\n"
           "  -h, --help       show this help\n"
           "  --version        show the version\n"
           "\n"
           "Exit status: 0 on success, 2 on a usage error.\n";
}

std::string NoCommand()
{
    return "no command: use list";
}

std::string UnknownCommand(const std::string& word)
{
    // The word is whatever the user typed, so it is quoted; the command texts below put in a
    // command name that has already been recognised, and leave it bare.
    return Fill("unknown command %1: use list", {Quoted(word)});
}

std::string WrongArgumentCount(const std::string& command)
{
    return Fill("%1 takes no argument", {command});
}

std::string NoPortMap(const std::string& command)
{
    return Fill("%1 is for Linux only: on Windows the COM names are Windows' own, and Device Manager changes a "
                "port's number",
                {command});
}

std::string PortLine(const ComPort& port)
{
    // Without a friendly name the line is the bare "COM5", with no trailing blanks; with one it is
    // "COM5  USB Serial Port (COM5)".
    if (port.friendlyName.empty())
        return port.name;
    return port.name + "  " + port.friendlyName;
}

std::string NoPort()
{
    return "No serial port on this machine.";
}

} // namespace ComPortText
