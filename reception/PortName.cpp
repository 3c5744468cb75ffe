#include "PortName.h"

#include <cstdlib>
#include <sys/stat.h>

namespace {

int ComNumber(const std::string& portName)
{
    if (portName.size() != 4 || portName.compare(0, 3, "COM") != 0)
        return 0;
    const char digit = portName[3];
    return digit >= '1' && digit <= '4' ? digit - '0' : 0;
}

bool EntryExists(const std::string& path)
{
    // lstat, not stat: a link to an unplugged adapter must fail to open,
    // not fall back silently to a built-in port.
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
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

std::string ResolvePortName(const std::string& portName)
{
    const int number = ComNumber(portName);
    if (number == 0)
        return portName;
    const std::string entry = PortMapFolder() + "/" + portName;
    if (EntryExists(entry))
        return entry;
    return "/dev/ttyS" + std::to_string(number - 1);
}
