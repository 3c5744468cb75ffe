#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// The built tavinel-send, run as a user runs it: its own process, its own
// XDG_CONFIG_HOME, its output read through pipes.
class SenderProcess {
public:
    struct Setup {
        // XDG_CONFIG_HOME of the run; the test's own when empty.
        std::string configHome;
        // Runs as the user "nobody" when the tests run as root, so that
        // permissions apply.
        bool unprivileged = false;
        // Where stderr goes instead of a pipe (a terminal, for instance).
        int errorDescriptor = -1;
    };

    SenderProcess(const std::vector<std::string>& arguments, const Setup& setup);
    SenderProcess(const SenderProcess&) = delete;
    SenderProcess& operator=(const SenderProcess&) = delete;
    // Kills a run the test has not waited for.
    ~SenderProcess();

    // Reads the standard output up to a line holding `text` and returns that
    // line; empty when the output ends first.
    std::string WaitForLine(const std::string& text);
    void Signal(int signal);
    // Reads the rest of the output and returns the exit code.
    int Wait();

    const std::string& Output() const { return output; }
    const std::string& Errors() const { return errors; }

private:
    pid_t pid = -1;
    int outputPipe = -1;
    int errorPipe = -1;
    std::string output;
    std::string errors;
    size_t scanned = 0;
};

struct SenderResult {
    int exitCode;
    std::string output;
    std::string errors;
};

// Runs tavinel-send to its end.
SenderResult RunSenderCommand(const std::vector<std::string>& arguments,
                              const SenderProcess::Setup& setup = {});
