/*
 * Words a COM name's route as one line, with the product name when one is found.
 */
#include "PortRouteText.h"

#include "SerialDevices.h"


std::string PortRouteText(const std::string& comName, const SystemPaths& system)
{
    const PortRoute route = RoutePort(comName, system);
    const std::string start = comName + " \u2192 " + route.target;
    // Tested before presence, so this wording wins when both would apply.
    if (IsBuiltInWithoutUart(route.openedPath, system))
        return start + ", sans port serie";
    if (!route.present)
        return start + ", absent";
    const std::string product = ProductName(route.openedPath, system);
    return product.empty() ? start : start + "  (" + product + ")";
}
