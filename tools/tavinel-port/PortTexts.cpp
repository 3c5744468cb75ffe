#include "PortTexts.h"

#include "ToolTexts.h"

namespace {

using ToolText::Quoted;

std::string Joined(const std::vector<std::string>& words)
{
    std::string text;
    for (const std::string& word : words)
        text += (text.empty() ? "" : ", ") + word;
    return text;
}

std::string JoinGroup(const DeviceAccess& access)
{
    if (access.joinedSinceLogin)
        return "you joined the group " + access.group + " since you logged in: log out and in again";
    return "join the group " + access.group + ": sudo usermod -aG " + access.group
        + " $USER, then log out and in again";
}

} // namespace

namespace PortText {

std::string Usage()
{
    return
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
        "Exit status: 0 on success, 1 on a failure, 2 on a usage error.\n";
}

std::string NoCommand()
{
    return "no command: use list, map, unmap or show";
}

std::string UnknownCommand(const std::string& word)
{
    return "unknown command " + Quoted(word) + ": use list, map, unmap or show";
}

std::string WrongArgumentCount(const std::string& command)
{
    if (command == "map")
        return "map takes a COM name and a device: map COMn DEVICE";
    if (command == "unmap")
        return "unmap takes a COM name: unmap COMn";
    return command + " takes no arguments";
}

std::string BadComName(const std::string& word)
{
    return "the receiver's ports are COM1, COM2, COM3 and COM4, not " + Quoted(word);
}

std::string DeviceHeading(const SerialDevice& device)
{
    std::string heading = device.path + "\n    ";
    switch (device.kind) {
    case SerialDevice::Kind::UsbAdapter: {
        std::vector<std::string> facts{"USB adapter"};
        const std::string name =
            device.manufacturer.empty() ? device.product : device.manufacturer + " " + device.product;
        if (!name.empty() && name != " ")
            facts.push_back(name);
        if (!device.serial.empty())
            facts.push_back("serial number " + device.serial);
        facts.push_back("USB id " + device.usbId);
        if (device.node != device.path)
            facts.push_back("now " + device.node);
        return heading + Joined(facts);
    }
    case SerialDevice::Kind::BuiltIn:
        return heading + "built-in serial port";
    case SerialDevice::Kind::Other:
        return heading + "serial device";
    }
    return heading;
}

std::string MapTargetHeading(const std::string& target, bool present, bool pseudoTerminal)
{
    if (!present)
        return target + "\n    absent (an adapter unplugged, a pseudo-terminal closed?)";
    return target + "\n    " + (pseudoTerminal ? "pseudo-terminal" : "not among the serial devices above");
}

std::string MappedTo(const std::vector<std::string>& comNames)
{
    return "    COM: " + Joined(comNames);
}

std::string NotMapped(const std::string& path)
{
    return "    COM: none (tavinel-port map COMn " + path + ")";
}

std::string Access(const DeviceAccess& access)
{
    if (access.mayOpen)
        return "    access: you may open it";
    if (access.group.empty())
        return "    access: you may not open it, and no group gives the right";
    return "    access: you may not open it; " + JoinGroup(access);
}

std::string WithoutUart(const std::vector<std::string>& paths)
{
    return "No UART behind " + Joined(paths) + ": left out.";
}

std::string NoDevice()
{
    return "No serial device found.";
}

std::string RouteLine(const PortRoute& route, const std::string& product, bool noUart)
{
    std::string line = route.comName + "  " + route.target;
    if (!product.empty())
        line += "  (" + product + ")";
    line += route.mapped ? "  map entry" : "  built-in port";
    if (noUart)
        return line + ", no UART behind it";
    return line + (route.present ? ", present" : ", absent");
}

std::string NoSuchDevice(const std::string& path)
{
    return "no such device: " + path + " ('tavinel-port list' shows the serial devices)";
}

std::string NotADevice(const std::string& path)
{
    return Quoted(path) + " is not a serial device";
}

std::string StableNameUsed(const std::string& given, const std::string& stable)
{
    return given + " is " + stable + ", a name that stays the same when adapters are plugged in another order.";
}

std::string EntryNotALink(const std::string& entry)
{
    return "the port map entry " + entry + " is not a link; move it away first";
}

std::string EntryFailure(const std::string& entry, const std::string& reason)
{
    return "cannot make the port map entry " + entry + ": " + reason;
}

std::string Mapped(const std::string& com, const std::string& target, const std::string& previous)
{
    std::string text = com + " now opens " + target;
    if (!previous.empty() && previous != target)
        text += " (it opened " + previous + ")";
    return text + ".";
}

std::string AccessWarning(const DeviceAccess& access)
{
    if (access.group.empty())
        return "You may not open it yet, and no group gives the right.";
    return "You may not open it yet: " + JoinGroup(access) + ".";
}

std::string NotMappedBefore(const std::string& com, const std::string& builtIn)
{
    return com + " had no map entry; it opens the built-in port " + builtIn + ".";
}

std::string Unmapped(const std::string& com, const std::string& builtIn)
{
    return com + " opens the built-in port " + builtIn + " again.";
}

} // namespace PortText
