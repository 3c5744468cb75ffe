#include "LinePace.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace std::chrono_literals;

struct Look {
    std::chrono::milliseconds at;
    uint64_t taken;
};

struct PaceCase {
    const char* name;
    std::vector<Look> looks;
    bool ticking;
    uint64_t ticksStarted;
    uint64_t wakingResumed;
};

TEST(LinePace, TicksOnATrickleAndWakesOnAFloodOrSilence)
{
    const PaceCase cases[] = {
        {"first look, however small", {{0ms, 10}}, false, 0, 0},
        {"a trickle: small looks sooner than a tick", {{0ms, 10}, {5ms, 20}}, true, 1, 0},
        {"small looks a tick apart", {{0ms, 10}, {100ms, 20}}, false, 0, 0},
        {"a flood in one look", {{0ms, 10}, {5ms, 20}, {10ms, 20 + 3072}}, false, 1, 1},
        {"a silent look", {{0ms, 10}, {5ms, 20}, {10ms, 20}}, false, 1, 1},
        {"faster than a trickle", {{0ms, 10}, {1ms, 10 + 100}}, false, 0, 0},
        {"a trickle again after a burst", {{0ms, 10}, {5ms, 20}, {10ms, 4000}, {15ms, 4010}}, true, 2, 1},
        {"a count past four gigabytes", {{0ms, 5'000'000'000}, {5ms, 5'000'000'010}}, true, 1, 0},
    };
    for (const PaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        LinePace pace;
        const LinePace::Clock::time_point start{1h};
        for (const Look& look : c.looks)
            pace.Looked(look.taken, start + look.at);
        EXPECT_EQ(pace.Ticking(), c.ticking);
        EXPECT_EQ(pace.TicksStarted(), c.ticksStarted);
        EXPECT_EQ(pace.WakingResumed(), c.wakingResumed);
        if (c.ticking) {
            EXPECT_EQ(pace.NextLook(), start + c.looks.back().at + LinePace::Tick);
        }
    }
}

} // namespace
