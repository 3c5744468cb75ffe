#pragma once

#include <functional>
#include <string>
#include <vector>

struct option;

// The options every tool has, for its table of long options: -h or --help,
// and --version. A tool's own option codes start at 1000.
enum CommonOptionCode { HelpOption = 'h', VersionOption = 999 };

// A command line read against a tool's long options.
struct CommandLineReading {
    // Why the command line is refused; empty when it is not.
    std::string error;
    // Asked for help or the version: answered even when the rest of the
    // command line would not run, help before the version.
    bool helpAsked = false;
    bool versionAsked = false;
    // The words that are not options, in their order.
    std::vector<std::string> operands;
};

// Reads `arguments` (without the program's name) with getopt_long against
// `longOptions` and the short options "-h" and `shortOptions` (getopt's
// letters, whose codes are the letters), and hands each of the tool's own
// options, its code and value, to `readOption`, which says why the value is
// refused or returns an empty string. Stops at the first refusal.
CommandLineReading ReadCommandLine(const std::vector<std::string>& arguments, const option* longOptions,
                                   const std::function<std::string(int code, const std::string& value)>& readOption,
                                   const std::string& shortOptions = {});
