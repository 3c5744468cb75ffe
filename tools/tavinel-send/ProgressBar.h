#pragma once

#include <chrono>
#include <cstdint>
#include <string>

// The transfer's progress, redrawn in place on stderr when stderr is a
// terminal, as wide as the terminal is at each redraw; nothing otherwise, so
// that logs and pipes stay clean.
class ProgressBar {
public:
    explicit ProgressBar(uint64_t total);
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;
    ~ProgressBar();

    void Show(uint64_t sent);
    // Ends the bar's line, so that what follows starts on a line of its own.
    void Finish();

private:
    bool enabled;
    uint64_t total;
    std::chrono::steady_clock::time_point start;
    std::string shown;
};
