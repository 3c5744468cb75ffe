#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

// When a reception looks at its line: at once when bytes arrive (waking),
// or every tenth of a second (ticking). A trickle (a serial line brings at
// most about 11 KiB a second, often a few bytes at a time) costs ten
// wake-ups a second instead of one per chunk; a flood, or a silent line,
// is watched for arrivals. The pace is decided afresh at every look, both
// ways: one look that finds more than a serial line brings in a tick is
// back to waking, so a burst after a pause runs at full speed at once.
// Ticking starts only where it saves at least half the wake-ups (small
// looks coming more than twice a tick, three in a row): a wake-up by the
// tick's timer costs more than one by an arrival, so bursts about a tick
// apart (1 KiB every 90 ms at 115200 bps) are best woken for as they come.
class LinePace {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds Tick{100};

    // A look at the line at `now` left `taken` bytes taken since the
    // reception began (the looks of the reception's own included).
    void Looked(uint64_t taken, Clock::time_point now);

    bool Ticking() const { return ticking; }
    // When the next tick is due, while ticking.
    Clock::time_point NextLook() const { return lastLook + Tick; }

private:
    bool TrickleAt(uint64_t bytes, Clock::time_point now) const;

    bool ticking = false;
    bool looked = false;
    // Small looks in a row that came sooner than half a tick.
    int trickleLooks = 0;
    uint64_t lastTaken = 0;
    Clock::time_point lastLook{};
};
