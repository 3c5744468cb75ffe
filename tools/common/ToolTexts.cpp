/*
 * Words the messages the tools share, as strings for the caller to print. Error puts the program's
 * name before a message, and Refusal adds the hint about --help on a line of its own. The texts on
 * options and values carry neither, so they can be passed on as the message.
 */
#include "ToolTexts.h"

#include "OptionValues.h"

#include "ProjectVersion.h"
#include "Translation.h"

using Translation::Fill;
using Translation::Tr;

#include <cerrno>
#include <cstring>

namespace ToolText {

std::string Quoted(const std::string& text)
{
    return "'" + text + "'";
}

std::string Version(const char* program)
{
    return ProjectVersion::VersionLine(program) + "\n";
}

std::string TryHelp(const char* program)
{
    return Fill(Tr("Try '%1 --help'."), {program});
}

std::string Error(const char* program, const std::string& message)
{
    // The parentheses matter: they make a std::string first, since two plain character pointers
    // cannot be added.
    return program + (": " + message);
}

std::string Refusal(const char* program, const std::string& message)
{
    return Error(program, message) + "\n" + TryHelp(program) + "\n";
}

std::string UnknownOption(const std::string& word)
{
    return Fill(Tr("unknown option %1"), {Quoted(word)});
}

std::string MissingValue(const std::string& word)
{
    return Fill(Tr("option %1 needs a value"), {Quoted(word)});
}

std::string MissingRelease()
{
    return Fill(Tr("--release is required: %1"), {ReleaseList()});
}

std::string UnknownRelease(const std::string& value)
{
    return Fill(Tr("unknown release %1: use %2"), {Quoted(value), ReleaseList()});
}

std::string BadSpeed(const std::string& value)
{
    return Fill(Tr("unsupported speed %1: use %2"), {Quoted(value), SpeedList()});
}

std::string BadInterface(const std::string& value)
{
    return Fill(Tr("unknown interface %1: use %2"), {Quoted(value), InterfaceList()});
}

std::string RouteFailure(const PortRoute& route)
{
    // ESRCH marks an entry whose tavinel-send has ended; its cure is a restart or unmapping, not a
    // change of rights.
    if (route.error == ESRCH)
        return Fill(Tr("%1 leads to %2, a line of a tavinel-send that has ended; start it again, or remove "
                       "the entry: tavinel-port unmap %1"),
                    {route.comName, route.target});
    // An empty result means no folder bars the way, so the chmod advice is left out.
    const std::string folder = UnsearchableFolder(route.openedPath);
    if (folder.empty())
        return Fill(Tr("cannot read the port map entry %1: %2"), {route.openedPath, std::strerror(route.error)});
    return Fill(Tr("cannot read the port map entry %1: %2; make %3 readable: chmod u+rwx %3"),
                {route.openedPath, std::strerror(route.error), folder});
}

} // namespace ToolText
