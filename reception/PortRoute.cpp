/*
 * COM names go through the port map; any other name is opened as its own path.
 */
#include "PortName.h"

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
