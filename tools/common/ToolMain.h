#pragma once

#include <functional>
#include <iostream>
#include <string>

// What a tool's exit status tells a script: the same numbers in every tool.
enum class ExitStatus : int {
    Success = 0,
    Failure = 1,
    // The command line was refused.
    Usage = 2,
    // A stop signal ended the work (tavinel-receive).
    Stopped = 3,
    // No sender came, or the line fell silent, in the time given (tavinel-receive).
    TimedOut = 4,
    // Another program deleted, replaced or changed a file while it was
    // received (tavinel-receive).
    FileDamaged = 5,
    // The data arrived whole, but not with the SHA-256 asked for (tavinel-receive).
    DigestMismatch = 6,
};

// What a command line asks for, once read.
enum class CommandAction { Run, ShowHelp, ShowVersion, UsageError };

// What every tool's main does: answers --help and --version, refuses a
// command line it cannot run with the reason on `err`, and otherwise runs
// the tool. Returns the process's exit status.
int RunTool(const char* program, const std::string& usage, CommandAction action, const std::string& error,
            const std::function<ExitStatus()>& run, std::ostream& out = std::cout,
            std::ostream& err = std::cerr);
