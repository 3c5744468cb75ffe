#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The file being sent, read in chunks so that its size does not matter.
class SourceFile {
public:
    SourceFile() = default;
    SourceFile(const SourceFile&) = delete;
    SourceFile& operator=(const SourceFile&) = delete;
    ~SourceFile();

    // False with the reason in Error(); a folder or a device is refused with
    // Error() 0.
    bool Open(const std::string& path);
    uint64_t Size() const { return size; }
    // Fills `count` bytes; false when the file ends early or cannot be read.
    bool Read(unsigned char* buffer, size_t count);
    int Error() const { return error; }

private:
    int descriptor = -1;
    uint64_t size = 0;
    int error = 0;
};
