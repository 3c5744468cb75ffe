#pragma once

#include "ToolMain.h"

#include "ReceptionSettings.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// What one run of tavinel-receive is asked to do: the settings a reception
// takes, as the window would hold them, and how to run it unattended.
struct ReceiveOptions {

    // With the window's defaults; destinationPath is FILE, empty with --repeat.
    ReceptionSettings settings;
    std::optional<std::chrono::seconds> waitTimeout;
    std::optional<std::chrono::seconds> stallTimeout;
    std::string repeatPattern;
    // FILE may replace an existing file (or what a link leads to).
    bool overwrite = false;
    // The SHA-256 the data must have, in small hex digits; empty when not asked.
    std::string expectedSha256;
    // A JSON line per file on standard output instead of the text summary.
    bool json = false;
    // Nothing on standard error but the errors.
    bool quiet = false;
};

// The longest time-out, in seconds: a year.
inline constexpr int64_t MostTimeoutSeconds = 366 * 24 * 3600;

struct ParsedReceiveArguments {
    using Action = CommandAction;
    Action action = Action::UsageError;
    ReceiveOptions options;
    // Why the command line is refused, for Action::UsageError.
    std::string error;
};

// The command line without the program's name.
ParsedReceiveArguments ParseReceiveArguments(const std::vector<std::string>& arguments);
