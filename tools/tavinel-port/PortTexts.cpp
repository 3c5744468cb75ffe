/*
 * Builds the messages of tavinel-port as strings and prints nothing itself. A translated text goes
 * through Tr as one English message id, and Fill then puts in the names and paths, so a
 * translation may move them. The listing of a device is made of several of these strings: a
 * heading of two lines, then lines indented by four spaces that the caller prints below it. Except
 * for the usage text, the strings carry no final line end.
 */
#include "PortTexts.h"

#include "OptionValues.h"
#include "ToolTexts.h"
#include "Translation.h"

#include <cerrno>

namespace {

using ToolText::Quoted;
using Translation::Fill;
using Translation::Tr;

// An empty list gives an empty string. The comma depends on the text so far, so an empty first
// word would get none after it.
std::string Joined(const std::vector<std::string>& words)
{
    std::string text;
    for (const std::string& word : words)
        text += (text.empty() ? "" : ", ") + word;
    return text;
}

// A clause without capital or full stop, for Access and AccessWarning to set inside their own
// sentences. Both rule out an empty group first, since the name goes into a command. Someone who
// joined since logging in needs only a new login, not another usermod.
std::string JoinGroup(const DeviceAccess& access)
{
    if (access.joinedSinceLogin)
        return Fill(Tr("you joined the group %1 since you logged in: log out and in again"), {access.group});
    // %1 stands twice in the text, and Fill replaces both from the one value.
    return Fill(Tr("join the group %1: sudo usermod -aG %1 $USER, then log out and in again"), {access.group});
}

} // namespace

namespace PortText {

std::string Usage()
{
    // The whole text is a single message id: a change of even one space needs the same change in
    // the catalogue, or gettext finds no translation and returns the English.
    return Tr(
        "Usage: tavinel-port list\n"
        "  or:  tavinel-port map COMn DEVICE\n"
        "  or:  tavinel-port unmap COMn\n"
        "  or:  tavinel-port show\n"
        "\n"
        "Sets up which serial device each of the receiver's ports COM1..COM4 opens.\n"
        "The map is kept as symbolic links in ${XDG_CONFIG_HOME:-~/.config}/tavinel/ports.\n"
        "\n"
        "Commands:\n"
        "  list             every serial device of this machine: USB adapters by their\n"
        "                   stable /dev/serial/by-id name, with maker, product and\n"
        "                   serial number; the built-in ports that have a UART; the\n"
        "                   COM name each is mapped to; whether you may open it\n"
        "  map COMn DEVICE  make COMn open DEVICE: a /dev/serial/by-id name, a\n"
        "                   /dev/tty* device (replaced by its by-id name when it has\n"
        "                   one, so that the mapping survives replugging) or a\n"
        "                   pseudo-terminal\n"
        "  unmap COMn       COMn opens its built-in port again (COM1 is /dev/ttyS0,\n"
        "                   COM2 /dev/ttyS1...)\n"
        "  show             where COM1..COM4 lead, and whether the device is there\n"
        "\n"
        "Options:\n"
        "  -h, --help       show this help\n"
        "  --version        show the version\n"
        "\n"
        "Examples:\n"
        "  A USB adapter as COM2:\n"
        "    tavinel-port list\n"
        "    tavinel-port map COM2 /dev/ttyUSB0\n"
        "  Where COM1..COM4 lead now:\n"
        "    tavinel-port show\n"
        "\n"
        "Exit status: 0 on success, 1 on a failure, 2 on a usage error.\n");
}

std::string NoCommand()
{
    return Tr("no command: use list, map, unmap or show");
}

std::string UnknownCommand(const std::string& word)
{
    return Fill(Tr("unknown command %1: use list, map, unmap or show"), {Quoted(word)});
}

// Expects a known command: list and show reach the last line, and so would any other word.
std::string WrongArgumentCount(const std::string& command)
{
    if (command == "map")
        return Tr("map takes a COM name and a device: map COMn DEVICE");
    if (command == "unmap")
        return Tr("unmap takes a COM name: unmap COMn");
    return Fill(Tr("%1 takes no arguments"), {command});
}

std::string BadComName(const std::string& word)
{
    return Fill(Tr("%1 is not one of the receiver's ports: %2"), {Quoted(word), ComNameList()});
}

// The path, then an indented line of facts. An adapter with maker M, product P and serial 7 reads
// "USB adapter, M P, serial number 7", then its USB id and, where it differs from the path, its
// present node.
std::string DeviceHeading(const SerialDevice& device)
{
    std::string heading = device.path + "\n    ";
    switch (device.kind) {
    case SerialDevice::Kind::UsbAdapter: {
        std::vector<std::string> facts{Tr("USB adapter")};
        const std::string name =
            device.manufacturer.empty() ? device.product : device.manufacturer + " " + device.product;
        // A lone space, as a blank product without a maker gives, counts as no name.
        if (!name.empty() && name != " ")
            facts.push_back(name);
        if (!device.serial.empty())
            facts.push_back(Fill(Tr("serial number %1"), {device.serial}));
        facts.push_back(Fill(Tr("USB id %1"), {device.usbId}));
        // A device listed by its by-id name also shows the node it has at the moment, which may
        // change with replugging.
        if (device.node != device.path)
            facts.push_back(Fill(Tr("now %1"), {device.node}));
        return heading + Joined(facts);
    }
    case SerialDevice::Kind::BuiltIn:
        return heading + Tr("built-in serial port");
    case SerialDevice::Kind::Other:
        return heading + Tr("serial device");
    }
    // Each case above returns, so only a value outside them gets here, and the heading then ends
    // after the indent.
    return heading;
}

// Presence is looked at first: for an absent target `pseudoTerminal` has no effect.
std::string MapTargetHeading(const std::string& target, bool present, bool pseudoTerminal)
{
    if (!present)
        return target + "\n    " + Tr("absent (an adapter unplugged, a pseudo-terminal closed?)");
    return target + "\n    " + (pseudoTerminal ? Tr("pseudo-terminal") : Tr("not among the serial devices above"));
}

std::string MappedTo(const std::vector<std::string>& comNames)
{
    return "    COM: " + Joined(comNames);
}

// Gives a command to copy: for /dev/ttyUSB0 the line reads "COM: none (tavinel-port map COMn
// /dev/ttyUSB0)".
std::string NotMapped(const std::string& path)
{
    // The indent stays outside the message id, so a translation cannot change it.
    return "    " + Fill(Tr("COM: none (tavinel-port map COMn %1)"), {path});
}

std::string SystemConsole()
{
    return std::string("    ") + Tr("the system console: the kernel writes its messages to it, and a login may wait on it");
}

// The order of the tests matters: JoinGroup may be asked only once the device is known to be
// closed to the user and a group is known to open it.
std::string Access(const DeviceAccess& access)
{
    if (access.mayOpen)
        return "    " + std::string(Tr("access: you may open it"));
    if (access.group.empty())
        return "    " + std::string(Tr("access: you may not open it, and no group gives the right"));
    return "    " + Fill(Tr("access: you may not open it; %1"), {JoinGroup(access)});
}

// Expects at least one path, since the sentence would have a gap without it.
std::string WithoutUart(const std::vector<std::string>& paths)
{
    return Fill(Tr("No UART behind %1: left out."), {Joined(paths)});
}

std::string NoDevice()
{
    return Tr("No serial device found.");
}

// One line of show, its parts two spaces apart: "COM2  /dev/ttyUSB0  (P)  map entry, present".
// Only one ending is added: an ended sender comes before a missing UART, and that before present
// or absent.
std::string RouteLine(const PortRoute& route, const std::string& product, bool noUart)
{
    std::string line = route.comName + "  " + route.target;
    if (!product.empty())
        line += "  (" + product + ")";
    line += std::string("  ") + (route.mapped ? Tr("map entry") : Tr("built-in port"));
    // ESRCH is the one route error that still gets a line; Show skips a route with any other.
    if (route.error == ESRCH)
        return line + Tr(", left by a tavinel-send that has ended");
    if (noUart)
        return line + Tr(", no UART behind it");
    return line + (route.present ? Tr(", present") : Tr(", absent"));
}

std::string NoSuchDevice(const std::string& path)
{
    return Fill(Tr("no such device: %1 ('tavinel-port list' shows the serial devices)"), {path});
}

std::string NotADevice(const std::string& path)
{
    return Fill(Tr("%1 is not a serial device (a terminal)"), {Quoted(path)});
}

// `given` is the path as the user typed it, `stable` the one that the map entry holds.
std::string StableNameUsed(const std::string& given, const std::string& stable)
{
    return Fill(Tr("%1 is %2, a name that stays the same when adapters are plugged in another order."),
                {given, stable});
}

std::string EntryNotALink(const std::string& entry)
{
    return Fill(Tr("the port map entry %1 is not a link; move it away first"), {entry});
}

std::string EntryFailure(const std::string& entry, const std::string& reason)
{
    return Fill(Tr("cannot make the port map entry %1: %2"), {entry, reason});
}

// The old target is named only if there was one and it differs: mapping a name to the same target
// again gives the short sentence.
std::string Mapped(const std::string& com, const std::string& target, const std::string& previous)
{
    if (!previous.empty() && previous != target)
        return Fill(Tr("%1 now opens %2 (it opened %3)."), {com, target, previous});
    return Fill(Tr("%1 now opens %2."), {com, target});
}

// A warning and not an error, since the mapping has been made by then. The full stop that
// JoinGroup leaves out is added here.
std::string AccessWarning(const DeviceAccess& access)
{
    if (access.group.empty())
        return Tr("You may not open it yet, and no group gives the right.");
    return Fill(Tr("You may not open it yet: %1."), {JoinGroup(access)});
}

// Goes with a successful exit, as there was nothing to remove.
std::string NotMappedBefore(const std::string& com, const std::string& builtIn)
{
    return Fill(Tr("%1 had no map entry; it opens the built-in port %2."), {com, builtIn});
}

std::string Unmapped(const std::string& com, const std::string& builtIn)
{
    return Fill(Tr("%1 opens the built-in port %2 again."), {com, builtIn});
}

} // namespace PortText
