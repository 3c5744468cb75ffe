#pragma once

#include <string>
#include <sys/types.h>

// Another program that has a file open: a child process, named `name`,
// that opens the path for reading and writing (and locks it, if asked, as
// this program locks what it opens) and keeps it until the test ends.
class HoldingProcess {
public:
    enum class Lock { No, Yes };

    HoldingProcess(const std::string& path, const std::string& name, Lock lock = Lock::No);
    HoldingProcess(const HoldingProcess&) = delete;
    HoldingProcess& operator=(const HoldingProcess&) = delete;
    ~HoldingProcess();

    // False when the child could not open (or lock) the file.
    bool Holding() const { return holding; }
    pid_t Pid() const { return pid; }

private:
    pid_t pid = -1;
    bool holding = false;
};
