#pragma once

#include "ToolMain.h"

#include "PortName.h"

#include <ostream>
#include <string>
#include <vector>


// Runs one tavinel-port command line (without the program's name) on the
// machine whose device folders `system` names; returns the exit status.
int RunPortCommand(const std::vector<std::string>& arguments, const SystemPaths& system,
                   std::ostream& out, std::ostream& err);

// The name it goes by in its messages.
constexpr const char* PortProgram = "tavinel-port";

// Each system's own (PortCommand.cpp in its folder): the commands, and what
// --help says of them.
ExitStatus RunPortWords(const std::vector<std::string>& words, const SystemPaths& system, std::ostream& out,
                        std::ostream& err);
std::string PortUsage();
