#pragma once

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
};

struct ParsedReceiveArguments {
    enum class Action { Receive, ShowHelp, ShowVersion, UsageError };
    Action action = Action::UsageError;
    ReceiveOptions options;
    // Why the command line is refused, for Action::UsageError.
    std::string error;
};

// The command line without the program's name.
ParsedReceiveArguments ParseReceiveArguments(const std::vector<std::string>& arguments);
