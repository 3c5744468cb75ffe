#pragma once

#include "PortName.h"

#include <string>

// Where a COM name leads, for the port list: "COM2 → /dev/serial/by-id/usb-…
// (FT232R USB UART)", "COM2 → /dev/ttyS1, absent"; a warning when it leads
// to the system console, and what is wrong when the map cannot say.
std::string PortRouteText(const std::string& comName, const SystemPaths& system = {});
