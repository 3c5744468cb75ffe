#pragma once

#include "ReceptionResult.h"

#include <string>

// Where a failure happened: at the port (its opening, or the line behind it
// once open) or at the destination file. Each kind says which here, once, so
// that every language's words name the right thing.
enum class FailureSite { Port, Destination };
FailureSite SiteOf(FailureKind kind);

// "COM2 (/dev/ttyUSB0)", or the path for a port named by its path.
std::string PortShownAs(const PortRoute& route);

// What a failure's words name: the port as shown, or the destination's full
// path (empty when no destination was given).
std::string SubjectOf(const ReceptionFailure& failure);
