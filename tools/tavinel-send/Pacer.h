#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

// Keeps a sender to its line speed. A real port paces itself, a
// pseudo-terminal does not; either way the sender writes small chunks and
// waits until each is due, so progress and timing look like the real line.
// A serial byte is ten bits on the line: start, eight data, stop.
inline constexpr uint32_t LineBitsPerByte = 10;

// Whole seconds, rounded up, that `bytes` take on a line of `bitsPerSecond`.
inline uint64_t TransferSeconds(uint64_t bytes, uint32_t bitsPerSecond)
{
    const uint64_t bytesPerSecond = bitsPerSecond / LineBitsPerByte;
    return (bytes + bytesPerSecond - 1) / bytesPerSecond;
}

class Pacer {
public:
    static Pacer ForLineSpeed(uint32_t bitsPerSecond) { return Pacer(bitsPerSecond / LineBitsPerByte); }

    explicit Pacer(uint64_t bytesPerSecond);

    // The bytes to write at a time: what the line carries in 20 ms.
    size_t ChunkSize() const;
    // How long after the start `sent` bytes have left the line.
    std::chrono::nanoseconds DueAfter(uint64_t sent) const;

    // Marks the moment the first byte goes out.
    void Start();
    // Sleeps until `sent` bytes are due.
    void WaitUntilDue(uint64_t sent) const;

private:
    uint64_t bytesPerSecond;
    std::chrono::steady_clock::time_point start;
};
