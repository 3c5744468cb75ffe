#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// A process that has a file open.
struct FileHolder {
    pid_t pid = 0;
    std::string name;
};

// The other processes that have this file (or device) open, among those
// whose descriptors the system lets this user see: the user's own, or all
// of them for root. Found through /proc; this process is left out, and so
// is the other end of a pseudo-terminal, a process holding its master too.
std::vector<FileHolder> OtherHolders(const std::string& path);
std::vector<FileHolder> OtherHolders(int descriptor);
