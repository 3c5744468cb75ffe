#pragma once

// tavinel-receive and cat as processes of their own, for the benchmarks
// that compare them; TAVINEL_RECEIVE_PATH names the built program.

#include "BenchSupport.h"

#include <fcntl.h>
#include <fstream>
#include <csignal>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

// Starts tavinel-receive (the built one unless `program` names another)
// on `portPath` into `destination`, with `options` besides, its output
// thrown away.
inline pid_t StartReceiver(const std::string& portPath, const std::string& destination,
                           const std::vector<std::string>& options, const std::string& program)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // A bench may receive into the same file again and again.
    std::vector<std::string> words{program, "--release", "1.8", "--port", portPath, "--overwrite"};
    words.insert(words.end(), options.begin(), options.end());
    words.push_back(destination);
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t receiver = -1;
    const int failed = posix_spawn(&receiver, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0)
        throw std::runtime_error("cannot start tavinel-receive");
    return receiver;
}

inline pid_t StartReceiver(const std::string& portPath, const std::string& destination)
{
    return StartReceiver(portPath, destination, {}, TAVINEL_RECEIVE_PATH);
}

// Starts `cat` copying the line at `portPath` to `destination`.
inline pid_t StartCat(const std::string& portPath, const std::string& destination)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, portPath.c_str(), O_RDONLY | O_NOCTTY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, destination.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0666);
    std::string name = "cat";
    char* argv[] = {name.data(), nullptr};
    pid_t cat = -1;
    const int failed = posix_spawnp(&cat, "cat", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0)
        throw std::runtime_error("cannot start cat");
    return cat;
}

// A process's costs: processor seconds and wake-ups (voluntary context
// switches).
struct Cost {
    double processorSeconds = 0;
    double wakeUps = 0;
};

// What a process has used so far, read while it runs: processor time from
// the scheduler's own count, voluntary context switches.
inline Cost UsedSoFar(pid_t process)
{
    Cost used;
    std::ifstream schedstat("/proc/" + std::to_string(process) + "/schedstat");
    double nanoseconds = 0;
    schedstat >> nanoseconds;
    used.processorSeconds = nanoseconds / 1e9;
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
            used.wakeUps = std::stod(line.substr(line.find(':') + 1));
    return used;
}

// Waits for a process; its exit status and what it used.
inline int Finish(pid_t process, rusage& usage)
{
    int status = 0;
    wait4(process, &status, 0, &usage);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
