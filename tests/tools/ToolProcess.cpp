/*
 * Starts a program in a child process and collects what it prints. The constructor prepares
 * arguments and environment, forks, and joins the child's output to pipes whose read ends the
 * parent keeps. The waiting calls append to the stored text and remember how far it was searched,
 * so successive calls move forward through the lines. Wait drains both pipes before it reaps the
 * child, and the destructor kills and reaps a child that was not waited for.
 */
#include "ToolProcess.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr uid_t Nobody = 65534;

std::vector<std::string> ChildEnvironment(const std::string& configHome)
{
    std::vector<std::string> variables;
    // Inherited entries that are set anew below are left out, so neither variable appears twice.
    // The compared lengths include the "=", so a longer name with the same beginning is kept.
    for (char** variable = environ; *variable; ++variable)
        if ((configHome.empty() || std::strncmp(*variable, "XDG_CONFIG_HOME=", 16) != 0)
            && std::strncmp(*variable, "LC_ALL=", 7) != 0)
            variables.emplace_back(*variable);
    if (!configHome.empty())
        variables.push_back("XDG_CONFIG_HOME=" + configHome);
    // The tools speak the locale's language; the tests read their English.
    variables.push_back("LC_ALL=C");
    return variables;
}

// The pointers lead into the strings of `words`, which must outlive them and stay unchanged until
// execve; the closing null marks the end of the list.
std::vector<char*> Pointers(std::vector<std::string>& words)
{
    std::vector<char*> pointers;
    for (std::string& word : words)
        pointers.push_back(word.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Appends what one read brings; false at the end of the output.
bool ReadInto(int descriptor, std::string& text)
{
    char buffer[4096];
    const ssize_t got = read(descriptor, buffer, sizeof buffer);
    // A failed read counts as the end of the output too.
    if (got <= 0)
        return false;
    text.append(buffer, static_cast<size_t>(got));
    return true;
}

// Reads `descriptor` into `text` up to a line holding `wanted`, from
// `scanned` on, and returns that line; empty when the stream ends first.
std::string ReadUpToLine(int descriptor, std::string& text, size_t& scanned, const std::string& wanted)
{
    for (;;) {
        size_t end;
        while ((end = text.find('\n', scanned)) != std::string::npos) {
            const std::string line = text.substr(scanned, end - scanned);
            // Moves past the line before it is compared, so the next call starts after the
            // returned line. With "a\nb\n" and `wanted` "a", `scanned` becomes 2. A last line
            // without a newline stays in `text` but is never returned.
            scanned = end + 1;
            if (line.find(wanted) != std::string::npos)
                return line;
        }
        if (!ReadInto(descriptor, text))
            return {};
    }
}

void DropPrivileges()
{
    if (geteuid() != 0)
        return;
    // The user goes last: once root is given up, the process may no longer change its groups.
    if (setgroups(0, nullptr) != 0 || setgid(Nobody) != 0 || setuid(Nobody) != 0)
        _exit(126);
}

} // namespace

ToolProcess::ToolProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const Setup& setup)
{
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<std::string> variables = ChildEnvironment(setup.configHome);
    std::vector<char*> argv = Pointers(words);
    std::vector<char*> envp = Pointers(variables);

    int outputEnds[2];
    int errorEnds[2];
    // Close-on-exec keeps these descriptors out of other programs started meanwhile; the copies
    // dup2 makes in the child do not inherit the flag.
    if (pipe2(outputEnds, O_CLOEXEC) != 0 || pipe2(errorEnds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        const int nothing = open("/dev/null", O_RDONLY);
        dup2(nothing, STDIN_FILENO);
        dup2(outputEnds[1], STDOUT_FILENO);
        dup2(setup.errorDescriptor >= 0 ? setup.errorDescriptor : errorEnds[1], STDERR_FILENO);
        // Nothing of the test's own (a line's other end above all) stays open
        // in the tool, or closing it in the test would change nothing.
        close_range(3, ~0u, 0);
        if (setup.unprivileged)
            DropPrivileges();
        if (setup.fileSizeLimit != 0) {
            const rlimit limit{setup.fileSizeLimit, setup.fileSizeLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        execve(argv[0], argv.data(), envp.data());
        // Reached only when execve fails. _exit skips the exit handlers and stream buffers copied
        // from the test process.
        _exit(127);
    }
    // While the parent held a write end open, reading would never come to the end of the output.
    close(outputEnds[1]);
    close(errorEnds[1]);
    outputPipe = outputEnds[0];
    errorPipe = errorEnds[0];
}

ToolProcess::~ToolProcess()
{
    if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    close(outputPipe);
    close(errorPipe);
}

std::string ToolProcess::WaitForLine(const std::string& text)
{
    return ReadUpToLine(outputPipe, output, scanned, text);
}

std::string ToolProcess::WaitForErrorLine(const std::string& text)
{
    return ReadUpToLine(errorPipe, errors, errorsScanned, text);
}

// Call it before Wait, which sets pid to -1.
void ToolProcess::Signal(int signal)
{
    kill(pid, signal);
}

int ToolProcess::Wait()
{
    while (ReadInto(outputPipe, output)) {
    }
    while (ReadInto(errorPipe, errors)) {
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // Tells the destructor that there is no child left to kill or reap.
    pid = -1;
    // A run ended by a signal gives 128 plus its number, as in a shell: SIGTERM, 15, gives 143.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

ToolResult RunTool(const std::string& program, const std::vector<std::string>& arguments,
                   const ToolProcess::Setup& setup)
{
    ToolProcess process(program, arguments, setup);
    const int exitCode = process.Wait();
    return {exitCode, process.Output(), process.Errors()};
}
