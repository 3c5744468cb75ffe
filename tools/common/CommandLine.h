#pragma once

#include <functional>
#include <string>
#include <vector>

struct option;

// A command line read against a tool's long options.
struct CommandLineReading {
    // Why the command line is refused; empty when it is not.
    std::string error;
    // The words that are not options, in their order.
    std::vector<std::string> operands;
};

// Reads `arguments` (without the program's name) with getopt_long against
// `longOptions`, "-h" being the only short option, and hands each option's
// code and value to `readOption`, which says why the value is refused or
// returns an empty string. Stops at the first refusal.
CommandLineReading ReadCommandLine(const std::vector<std::string>& arguments, const option* longOptions,
                                   const std::function<std::string(int code, const std::string& value)>& readOption);
