#pragma once

#include <string>
#include <sys/resource.h>
#include <sys/types.h>
#include <vector>

// The built tools.
inline const std::string SenderProgram = TAVINEL_SEND_PATH;
inline const std::string ReceiverProgram = TAVINEL_RECEIVE_PATH;

// A built tool, run as a user runs it: its own process, its own
// XDG_CONFIG_HOME, its output read through pipes.
class ToolProcess {
public:
    struct Setup {
        // XDG_CONFIG_HOME of the run; the test's own when empty.
        std::string configHome;
        // Runs as the user "nobody" when the tests run as root, so that
        // permissions apply.
        bool unprivileged = false;
        // Where stderr goes instead of a pipe (a terminal, for instance).
        int errorDescriptor = -1;
        // The largest file the run may write (RLIMIT_FSIZE); none when 0.
        rlim_t fileSizeLimit = 0;
    };

    ToolProcess(const std::string& program, const std::vector<std::string>& arguments,
                const Setup& setup);
    ToolProcess(const ToolProcess&) = delete;
    ToolProcess& operator=(const ToolProcess&) = delete;
    // Kills a run the test has not waited for.
    ~ToolProcess();

    // Reads the standard output up to a line holding `text` and returns that
    // line; empty when the output ends first.
    std::string WaitForLine(const std::string& text);
    // The same on the standard error.
    std::string WaitForErrorLine(const std::string& text);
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
    size_t errorsScanned = 0;
};

struct ToolResult {
    int exitCode;
    std::string output;
    std::string errors;
};

// Runs a tool to its end.
ToolResult RunTool(const std::string& program, const std::vector<std::string>& arguments,
                   const ToolProcess::Setup& setup = {});
