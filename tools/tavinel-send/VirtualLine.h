#pragma once

#include "FileDescriptor.h"

#include <cstdint>
#include <string>

// A new pseudo-terminal standing in for a cable: the sender keeps the master,
// a receiver opens the slave by its path. Set raw at once, so that no byte is
// transformed before the receiver sets the line up itself.
struct VirtualLine {
    FileDescriptor master;
    std::string slavePath;
};
// The master is non-blocking; the slave side is left closed. False with the
// reason in errno; `line` is then as it was.
bool OpenVirtualLine(VirtualLine& line);

// Once the receiver has closed the slave of a virtual line: opens the slave
// again and reads out every byte the receiver left in it. The count, or -1
// with the reason in errno.
int64_t TakeUnreadBytes(const std::string& slavePath);
