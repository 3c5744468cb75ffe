#pragma once

#include "ReceptionSettings.h"

#include <array>
#include <cctype>
#include <string>

// "COM1".."COM4" name the PC's serial ports. On Linux each may be pointed at
// any device (a USB adapter, a pseudo-terminal) by the per-user port map entry
// ${XDG_CONFIG_HOME:-$HOME/.config}/tavinel/ports/COMn; without an entry it is
// /dev/ttyS0../dev/ttyS3. On Windows COMn is \\.\COMn, and there is no map:
// the port map's functions are Linux's own. Any other name is a path and is
// used as given.
inline constexpr std::array<const char*, 4> ComNames{"COM1", "COM2", "COM3", "COM4"};

// The machine's device folders. Tests stand a temporary tree in for them.
struct SystemPaths {
    std::string sysfs = "/sys";
    std::string dev = "/dev";
    std::string proc = "/proc";
};

std::string PortMapFolder();
std::string PortMapEntryPath(const std::string& comName);
std::string BuiltInPortPath(const std::string& comName, const SystemPaths& system = {});

// Where a COM name leads now.
struct PortRoute {
    std::string comName = {};
    // What is opened: the map entry when there is one, else the built-in port.
    std::string openedPath = {};
    bool mapped = false;
    // The device as the user named it: what the entry points at, or the
    // built-in port.
    std::string target = {};
    // Whether opening would find a device there now.
    bool present = false;
    // Why the map cannot say where the name leads, so that nothing may be
    // opened: the errno of looking for the entry (EACCES where a folder on
    // the way may not be searched), or ESRCH for an entry that a simulated
    // line's sender left behind (ServedLine.h). 0 when the route holds.
    int error = 0;
};
PortRoute RoutePort(const std::string& comName, const SystemPaths& system = {});

// Whether a device (or any file) is there now, by its path.
bool DeviceThere(const std::string& path);

// Where a port name leads: a COM name's route, or a path used as given.
PortRoute RouteOf(const std::string& portName, const SystemPaths& system = {});

// The first folder on the way to `path` that this user may not search, so
// that nothing in it can be looked up; empty when there is none.
std::string UnsearchableFolder(const std::string& path);

// A port name as a user types it: "com3" or "Com3" is "COM3", since COM names
// are read without regard to case on the system the senders come from; any
// other name is returned as it is.
inline std::string ComNameAsWritten(const std::string& typed)
{
    std::string upper = typed;
    for (char& letter : upper)
        letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    return IsComName(upper) ? upper : typed;
}
