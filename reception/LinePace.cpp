#include "LinePace.h"

namespace {

// More than the fastest serial line brings in a tick (1152 bytes at
// 115200 bps), even a tick that comes late, and less than a flood fills a
// terminal's queue with (4 KiB): a look that finds this much sees a flood.
constexpr uint64_t FloodLook = 3072;
// Below this rate arrivals trickle: over five times the fastest serial
// line, far below a line that floods.
constexpr double TrickleBytesPerSecond = 64 * 1024;
// So many such looks in a row make a trickle: a burst the line hands over
// in two or three parts is no trickle.
constexpr int TrickleLookCount = 3;

} // namespace

void LinePace::Looked(uint64_t taken, Clock::time_point now)
{
    const uint64_t bytes = taken - lastTaken;
    bool next = ticking;
    if (bytes == 0 || bytes >= FloodLook) {
        // A silent line costs nothing while waking; a flood is read as it comes.
        next = false;
        trickleLooks = 0;
    } else if (!ticking) {
        trickleLooks = TrickleAt(bytes, now) ? trickleLooks + 1 : 0;
        next = trickleLooks >= TrickleLookCount;
    }
    ticking = next;
    looked = true;
    lastTaken = taken;
    lastLook = now;
}

// A small look that came sooner than half a tick after the last, at a
// trickle's rate; the first look, or one after a long silence, is none, so
// that bursts far apart cost one wake-up each.
bool LinePace::TrickleAt(uint64_t bytes, Clock::time_point now) const
{
    if (!looked)
        return false;
    const std::chrono::duration<double> since = now - lastLook;
    return since < Tick / 2 && static_cast<double>(bytes) < TrickleBytesPerSecond * since.count();
}
