/*
 * Feeds LinePace a series of looks at the line and records after each one whether it ticks or
 * wakes on arrivals. Times are passed in, so the test neither sleeps nor reads a clock.
 */
#include "LinePace.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// The count is the running total, not what arrived since the last look.
struct Look {
    std::chrono::milliseconds at;
    uint64_t taken;
};

struct PaceCase {
    const char* name;
    std::vector<Look> looks;
    // The pace after each look: 'w' waking on arrivals, 't' ticking.
    const char* paces;
};

TEST(LinePace, TicksOnATrickleAndWakesOnAFloodOrSilence)
{
    // Only differences matter: 10 new bytes after 5 ms start the ticking, and 3072 more after
    // another 5 ms, or none, end it.
    const PaceCase cases[] = {
        {"first look, however small", {{0ms, 10}}, "w"},
        {"a trickle: small looks sooner than a tick", {{0ms, 10}, {5ms, 20}}, "wt"},
        {"small looks a tick apart", {{0ms, 10}, {100ms, 20}}, "ww"},
        {"a flood in one look", {{0ms, 10}, {5ms, 20}, {10ms, 20 + 3072}}, "wtw"},
        {"a silent look", {{0ms, 10}, {5ms, 20}, {10ms, 20}}, "wtw"},
        {"faster than a trickle", {{0ms, 10}, {1ms, 10 + 100}}, "ww"},
        {"a trickle again after a burst", {{0ms, 10}, {5ms, 20}, {10ms, 4000}, {15ms, 4010}}, "wtwt"},
        {"a count past four gigabytes", {{0ms, 5'000'000'000}, {5ms, 5'000'000'010}}, "wt"},
    };
    for (const PaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        LinePace pace;
        const LinePace::Clock::time_point start{1h};
        std::string paces;
        for (const Look& look : c.looks) {
            pace.Looked(look.taken, start + look.at);
            paces += pace.Ticking() ? 't' : 'w';
        }
        EXPECT_EQ(paces, c.paces);
        // The time of the next look is checked only for cases that end ticking: one Tick after the
        // last look.
        if (pace.Ticking()) {
            EXPECT_EQ(pace.NextLook(), start + c.looks.back().at + LinePace::Tick);
        }
    }
}

} // namespace
