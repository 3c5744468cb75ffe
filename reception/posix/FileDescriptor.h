#pragma once

// The one owner of an open file descriptor: closes it when destroyed or
// given another, and moves but never copies, so no descriptor is closed twice
// or left open on an early return.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int descriptor) : descriptor(descriptor) {}
    FileDescriptor(FileDescriptor&& other) noexcept : descriptor(other.Release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { Reset(); }

    int Get() const { return descriptor; }
    bool IsOpen() const { return descriptor >= 0; }
    // Closes what is held, then holds `other` (-1: nothing).
    void Reset(int other = -1);
    // Gives up ownership without closing.
    int Release();

private:
    int descriptor = -1;
};
