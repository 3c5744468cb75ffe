#include "PortName.h"

#include "ServedLine.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// 0 when the entry is there, ENOENT when it is not, and any other errno
// when the map cannot be read. lstat, not stat: a link to an unplugged
// adapter must fail to open, not fall back silently to a built-in port.
int LookForEntry(const std::string& path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0 ? 0 : errno;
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
    const int looked = LookForEntry(entry);
    route.mapped = looked != ENOENT;
    if (route.mapped) {
        // An entry that cannot be read is not the absence of one: the
        // built-in port is never opened in its place.
        route.error = looked;
        route.openedPath = entry;
        std::error_code notALink;
        const fs::path target = fs::read_symlink(entry, notALink);
        route.target = notALink ? entry : target.string();
        if (route.error == 0 && LeftByGoneSender(route.target))
            route.error = ESRCH;
    } else {
        route.openedPath = BuiltInPortPath(comName, system);
        route.target = route.openedPath;
    }
    route.present = route.error == 0 && DeviceThere(route.openedPath);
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

std::string UnsearchableFolder(const std::string& path)
{
    fs::path folder;
    for (const fs::path& part : fs::path(path).parent_path()) {
        folder /= part;
        if (faccessat(AT_FDCWD, folder.c_str(), X_OK, AT_EACCESS) != 0 && errno == EACCES)
            return folder.string();
    }
    return {};
}
