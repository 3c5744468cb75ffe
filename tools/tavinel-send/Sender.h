#pragma once

#include "ToolMain.h"

#include <iosfwd>

struct SendOptions;
class StopSignals;


// One run of the sender simulator: checks the file, then sends it on the
// port, or on a pseudo-terminal that the receiver finds as COMn. Progress
// goes to `out`, failures to `err`; a stop signal ends it, the port map put
// back. Returns the exit code.
ExitStatus RunSender(const SendOptions& options, StopSignals& signals, std::ostream& out, std::ostream& err);
