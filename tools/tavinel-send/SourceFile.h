#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// The file being sent, read in chunks so that its size does not matter.
// Each system's own calls are in its folder.
class SourceFile {
public:
    SourceFile();
    SourceFile(const SourceFile&) = delete;
    SourceFile& operator=(const SourceFile&) = delete;
    ~SourceFile();

    // Closes any file still held first. False with the reason in Error(); a
    // folder or a device is refused with Error() 0. A failure leaves nothing
    // open.
    bool Open(const std::string& path);
    uint64_t Size() const { return size; }
    // Fills `count` bytes; false when the file ends early or cannot be read.
    bool Read(unsigned char* buffer, size_t count);
    // The system's error (errno, or Windows' last error).
    int Error() const { return error; }

private:
    // The system's hold on the file.
    struct Held;

    std::unique_ptr<Held> held;
    uint64_t size = 0;
    int error = 0;
};
