#pragma once

#include <iosfwd>

struct SendOptions;

enum ExitCode { ExitSuccess = 0, ExitFailure = 1, ExitUsage = 2 };

// One run of the sender simulator: checks the file, then sends it on the
// port, or on a pseudo-terminal that the receiver finds as COMn. Progress
// goes to `out`, failures to `err`. Returns the exit code.
int RunSender(const SendOptions& options, std::ostream& out, std::ostream& err);
