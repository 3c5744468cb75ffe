#pragma once

#include "PtyPair.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

// How the far end sends: all at once, or in chunks of random size with
// random pauses; then it either keeps the line open or hangs up.
struct SendingPlan {
    std::vector<unsigned char> bytes;
    // Sends this many of `bytes` at most.
    size_t stopAfter = SIZE_MAX;
    bool hangUp = false;
    // Positions in `bytes`, in increasing order, where a chunk ends and the
    // sender pauses, so that the receiver finds exactly the bytes before
    // them waiting.
    std::vector<size_t> pauseAt;
    // 0: as fast as the line takes them; otherwise the seed of the chunks'
    // sizes and of the pauses between them.
    uint32_t seed = 0;
};

// The far end of the line, writing from its own thread while the program
// reads: a pseudo-terminal holds only a few KiB, so a larger transfer needs
// a sender and a receiver at once. It counts what it has written and keeps
// what came back. Destroying it gives up what is unsent.
class LineSender {
public:
    explicit LineSender(PtyPair& line) : line(line) {}
    LineSender(const LineSender&) = delete;
    LineSender& operator=(const LineSender&) = delete;
    ~LineSender();

    void Start(std::vector<unsigned char> bytes);
    void Start(SendingPlan plan);
    bool Started() const { return thread.joinable(); }
    // Blocks until the plan is carried out.
    void WaitUntilSent();
    // Stops writing what is left, then returns.
    void GiveUp();

    size_t Sent() const { return sent; }

private:
    void Run(const SendingPlan& plan);

    PtyPair& line;
    std::thread thread;
    std::atomic<bool> giveUp = false;
    std::atomic<size_t> sent = 0;
};
