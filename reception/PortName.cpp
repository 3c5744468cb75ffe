#include "PortName.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

bool EntryExists(const std::string& path)
{
    // lstat, not stat: a link to an unplugged adapter must fail to open,
    // not fall back silently to a built-in port.
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

bool DeviceThere(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

} // namespace

std::string PortMapFolder()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    if (config && *config) {
        base = config;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home ? home : "") + "/.config";
    }
    return base + "/tavinel/ports";
}

std::string PortMapEntryPath(const std::string& comName)
{
    return PortMapFolder() + "/" + comName;
}

std::string BuiltInPortPath(const std::string& comName, const SystemPaths& system)
{
    return system.dev + "/ttyS" + std::to_string(ComNumber(comName) - 1);
}

PortRoute RoutePort(const std::string& comName, const SystemPaths& system)
{
    PortRoute route;
    route.comName = comName;
    const std::string entry = PortMapEntryPath(comName);
    route.mapped = EntryExists(entry);
    if (route.mapped) {
        route.openedPath = entry;
        std::error_code notALink;
        const fs::path target = fs::read_symlink(entry, notALink);
        route.target = notALink ? entry : target.string();
    } else {
        route.openedPath = BuiltInPortPath(comName, system);
        route.target = route.openedPath;
    }
    route.present = DeviceThere(route.openedPath);
    return route;
}

std::string ComNameAsWritten(const std::string& typed)
{
    std::string upper = typed;
    for (char& letter : upper)
        letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    return IsComName(upper) ? upper : typed;
}

PortRoute RouteOf(const std::string& portName, const SystemPaths& system)
{
    if (IsComName(portName))
        return RoutePort(portName, system);
    PortRoute route;
    route.comName = portName;
    route.openedPath = route.target = portName;
    route.present = DeviceThere(portName);
    return route;
}

std::string ResolvePortName(const std::string& portName)
{
    return RouteOf(portName).openedPath;
}
