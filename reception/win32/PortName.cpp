#include "PortName.h"

#include "WideText.h"

#include <windows.h>

namespace {

// Whether the system knows a device by this name now: an adapter unplugged
// takes its COM name with it.
bool ComDeviceThere(const std::string& comName)
{
    char target[MAX_PATH];
    return QueryDosDeviceA(comName.c_str(), target, MAX_PATH) != 0;
}

} // namespace

std::string BuiltInPortPath(const std::string& comName, const SystemPaths&)
{
    return "\\\\.\\" + comName;
}

PortRoute RoutePort(const std::string& comName, const SystemPaths& system)
{
    PortRoute route;
    route.comName = comName;
    route.openedPath = route.target = BuiltInPortPath(comName, system);
    route.present = ComDeviceThere(comName);
    return route;
}

bool DeviceThere(const std::string& path)
{
    return GetFileAttributesW(WideText(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Windows lets everyone through the folders on a path by default (the
// right to bypass traverse checking): no folder on the way stops a look.
std::string UnsearchableFolder(const std::string&)
{
    return {};
}
