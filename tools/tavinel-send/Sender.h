#pragma once

#include "ToolMain.h"

#include <iosfwd>

struct SendOptions;


// One run of the sender simulator: checks the file, then sends it on the
// port, or on a pseudo-terminal that the receiver finds as COMn. Progress
// goes to `out`, failures to `err`. Returns the exit code.
ExitStatus RunSender(const SendOptions& options, std::ostream& out, std::ostream& err);
