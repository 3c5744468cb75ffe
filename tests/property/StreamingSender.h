#pragma once

#include "PropertySeeds.h"
#include "PtyPair.h"

#include <atomic>
#include <cstddef>
#include <mutex>
#include <thread>
#include <vector>

// How the far end sends: in chunks of random size with random pauses, and
// then either keeps the line open or hangs up.
struct SendingPlan {
    std::vector<unsigned char> bytes;
    // Sends this many of `bytes` at most.
    size_t stopAfter = 0;
    bool hangUp = false;
    // Positions in `bytes`, in increasing order, where a chunk ends and the
    // sender pauses, so that the receiver finds exactly the bytes before
    // them waiting.
    std::vector<size_t> pauseAt;
    uint32_t seed = 1;
};

// The far end of the line, writing from its own thread while the program
// reads. It counts what it has written and what came back to it.
class StreamingSender {
public:
    explicit StreamingSender(PtyPair& line) : line(line) {}
    StreamingSender(const StreamingSender&) = delete;
    StreamingSender& operator=(const StreamingSender&) = delete;
    ~StreamingSender();

    void Start(SendingPlan plan);
    bool Started() const { return thread.joinable(); }
    // Blocks until the plan is carried out.
    void Finish();
    // Stops writing what is left, then returns.
    void GiveUp();

    size_t Sent() const { return sent; }
    // Bytes the receiver wrote towards the sender, up to now.
    std::vector<unsigned char> EchoedBack();

private:
    void Run(SendingPlan plan);
    bool WriteAll(const unsigned char* bytes, size_t count);
    void CollectEcho();

    PtyPair& line;
    std::thread thread;
    std::atomic<bool> giveUp = false;
    std::atomic<size_t> sent = 0;
    std::mutex echoLock;
    std::vector<unsigned char> echoed;
};
