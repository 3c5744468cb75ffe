#pragma once

#include "ToolMain.h"

#include "ReleaseFraming.h"

#include <cstdint>
#include <string>
#include <vector>

// What one run of the sender simulator is asked to do.
struct SendOptions {
    ProtocolVariant release = ProtocolVariant::Tavinel18;
    // A device path or COM1..COM4; empty in virtual mode.
    std::string port;
    // COM1..COM4 pointed at a new pseudo-terminal; empty when sending on a port.
    std::string virtualCom;
    uint32_t speed = 0;
    LineInterface lineInterface = LineInterface::Fxi;
    std::string file;
    bool allowLarge = false;
    bool force = false;
};

struct ParsedArguments {
    using Action = CommandAction;
    Action action = Action::UsageError;
    SendOptions options;
    // Why the command line is refused, for Action::UsageError.
    std::string error;
};

// The command line without the program's name.
ParsedArguments ParseSendArguments(const std::vector<std::string>& arguments);
