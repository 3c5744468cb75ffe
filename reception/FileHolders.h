#pragma once

#include "LineHandle.h"

#include <cstdint>
#include <string>
#include <vector>

// A process that has a file open.
struct FileHolder {
    int64_t pid = 0;
    std::string name;
};

// The other processes that have this file (or device) open, among those
// whose descriptors the system lets this user see: the user's own, or all
// of them for root; this process is left out, and so is the other end of a
// pseudo-terminal, a process holding its master too. Empty where the system
// cannot tell (Windows keeps no list of who has a file open).
std::vector<FileHolder> OtherHolders(const std::string& path);
std::vector<FileHolder> OtherHolders(LineHandle line);
