#pragma once

#include "PortName.h"

#include <set>
#include <string>

// The terminals the kernel uses as its console (ttyS0), by name: its
// messages go there, and a login often waits there. Read from
// /sys/class/tty/console/active and /proc/consoles, which name the same
// consoles in two ways; either may be missing.
std::set<std::string> SystemConsoleNames(const SystemPaths& system = {});
