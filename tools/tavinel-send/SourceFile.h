#pragma once

#include "FileDescriptor.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The file being sent, read in chunks so that its size does not matter.
class SourceFile {
public:
    // Closes any file still held first. False with the reason in Error(); a
    // folder or a device is refused with Error() 0. A failure leaves nothing
    // open.
    bool Open(const std::string& path);
    uint64_t Size() const { return size; }
    // Fills `count` bytes; false when the file ends early or cannot be read.
    bool Read(unsigned char* buffer, size_t count);
    int Error() const { return error; }

private:
    FileDescriptor descriptor;
    uint64_t size = 0;
    int error = 0;
};
