/*
 * Builds the one-line text for a COM name by following its route and returning at the first
 * finding that settles the matter; only a route that is present gets its device looked up.
 */
#include "PortRouteText.h"

#include "SerialDevices.h"

#include <cerrno>

std::string PortRouteText(const std::string& comName, const SystemPaths& system)
{
    const PortRoute route = RoutePort(comName, system);
    const std::string start = comName + " \u2192 " + route.target;
    if (IsBuiltInWithoutUart(route.openedPath, system))
        return start + ", sans port serie";
    // Has to precede the general error test, which would report a stopped sender as an unreadable
    // map.
    if (route.error == ESRCH)
        return start + ", emetteur simule arrete";
    if (route.error != 0)
        return comName + " \u2192 table des ports illisible";
    if (!route.present)
        return start + ", absent";
    const std::optional<SerialDevice> device = FindSerialDevice(route.openedPath, system);
    // A listed device with an empty product stays without parentheses; the pseudo-terminal test
    // serves only paths that match no listed device.
    const std::string product =
        device ? device->product : IsPseudoTerminal(route.openedPath) ? "pseudo-terminal" : "";
    const std::string described = product.empty() ? start : start + "  (" + product + ")";
    if (device && device->console)
        return described + ", console du systeme : le noyau y ecrit ses messages";
    return described;
}
