#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

// Keeps a sender to its line speed. A real port paces itself, a
// pseudo-terminal does not; either way the sender writes small chunks and
// waits until each is due, so progress and timing look like the real line.
class Pacer {
public:
    // A serial byte is ten bits on the line: start, eight data, stop.
    static Pacer ForLineSpeed(uint32_t bitsPerSecond) { return Pacer(bitsPerSecond / 10); }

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
