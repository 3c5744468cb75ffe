/*
 * Forks a child that opens, and if asked locks, the path, then answers with one byte through a
 * pipe, so the constructor returns with the outcome known. The child then sleeps until the
 * destructor kills and reaps it.
 */
#include "HoldingProcess.h"

#include <csignal>
#include <fcntl.h>
#include <stdexcept>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

HoldingProcess::HoldingProcess(const std::string& path, const std::string& name, Lock lock)
{
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        // Only the file: what else the test has open is no business of this
        // program's, and would look held by it.
        close_range(3, static_cast<unsigned>(ready[1]) - 1, 0);
        close_range(static_cast<unsigned>(ready[1]) + 1, ~0u, 0);
        prctl(PR_SET_NAME, name.c_str());
        const int held = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        const bool ok = held >= 0 && (lock == Lock::No || flock(held, LOCK_EX | LOCK_NB) == 0);
        const char answer = ok ? 'y' : 'n';
        if (write(ready[1], &answer, 1) != 1)
            _exit(1);
        for (;;)
            pause();
    }
    // While the parent kept its own write end, a child that died without answering would leave the
    // read below blocked for good.
    close(ready[1]);
    char answer = 'n';
    holding = read(ready[0], &answer, 1) == 1 && answer == 'y';
    close(ready[0]);
}

HoldingProcess::~HoldingProcess()
{
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}
