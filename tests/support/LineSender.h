#pragma once

#include "PtyPair.h"

#include <atomic>
#include <thread>
#include <vector>

// The far end of the line, writing from its own thread while the program
// reads: a pseudo-terminal holds only a few KiB, so a larger transfer needs
// a sender and a receiver at once. Destroying it gives up what is unsent.
class LineSender {
public:
    explicit LineSender(PtyPair& line) : line(line) {}
    LineSender(const LineSender&) = delete;
    LineSender& operator=(const LineSender&) = delete;
    ~LineSender();

    void Start(std::vector<unsigned char> bytes);
    bool Started() const { return thread.joinable(); }
    // Blocks until every byte has been written to the line.
    void WaitUntilSent();

private:
    PtyPair& line;
    std::thread thread;
    std::atomic<bool> giveUp = false;
};
