#pragma once

#include "PortName.h"
#include "SerialLink.h"

#include <string>

// Why a port or a destination file could not be opened, in one short
// sentence in the program's French, naming what was tried. Each looks at the
// machine as it is now (the map entry, the device, who holds it), so it is
// asked for right after the failure.

std::string PortFailureReason(const PortOpenFailure& failure, const SystemPaths& system = {});

// `path` as the user gave it; `error` the failed call's errno.
std::string DestinationFailureReason(const std::string& path, int error);
