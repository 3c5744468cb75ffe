/*
 * Feeds made-up sequences of looks at a line to a fresh LinePace and compares the pace it settles
 * on after each one with an expected string. Time is passed in with each look, so the cases run
 * without waiting. The pace depends on the looks before it, which is why their order within a case
 * matters.
 */
#include "LinePace.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

struct Look {
    std::chrono::milliseconds at;
    // Running total since the start, not the bytes of this look: 10 then 20 means ten new bytes,
    // and a repeated total means silence. It needs 64 bits for the case that starts at
    // 5'000'000'000.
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
    const PaceCase cases[] = {
        {"first look, however small", {{0ms, 10}}, "w"},
        {"a trickle: small looks sooner than half a tick, three in a row",
         {{0ms, 10}, {5ms, 20}, {10ms, 30}, {15ms, 40}}, "wwwt"},
        {"small looks half a tick apart", {{0ms, 10}, {50ms, 20}, {100ms, 30}, {150ms, 40}}, "wwww"},
        {"small looks a tick apart", {{0ms, 10}, {100ms, 20}}, "ww"},
        {"1 KiB bursts 90 ms apart, some handed over in parts",
         {{0ms, 1024}, {90ms, 2048}, {180ms, 2560}, {181ms, 3072}, {270ms, 4096}, {360ms, 4608}, {361ms, 4864},
          {362ms, 5120}, {450ms, 6144}},
         "wwwwwwwww"},
        {"a flood in one look", {{0ms, 10}, {5ms, 20}, {10ms, 30}, {15ms, 40}, {20ms, 40 + 3072}}, "wwwtw"},
        {"a silent look", {{0ms, 10}, {5ms, 20}, {10ms, 30}, {15ms, 40}, {20ms, 40}}, "wwwtw"},
        {"a silent look ends a run of small looks", {{0ms, 10}, {5ms, 20}, {10ms, 30}, {15ms, 30}, {20ms, 40}},
         "wwwww"},
        {"faster than a trickle", {{0ms, 10}, {1ms, 10 + 100}, {2ms, 10 + 200}, {3ms, 10 + 300}}, "wwww"},
        {"a trickle again after a burst",
         {{0ms, 10}, {5ms, 20}, {10ms, 30}, {15ms, 40}, {20ms, 4000}, {25ms, 4010}, {30ms, 4020}, {35ms, 4030}},
         "wwwtwwwt"},
        {"a count past four gigabytes",
         {{0ms, 5'000'000'000}, {5ms, 5'000'000'010}, {10ms, 5'000'000'020}, {15ms, 5'000'000'030}}, "wwwt"},
    };
    for (const PaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        LinePace pace;
        // An arbitrary origin away from the clock's epoch; each look's time is an offset from it.
        const LinePace::Clock::time_point start{1h};
        std::string paces;
        for (const Look& look : c.looks) {
            pace.Looked(look.taken, start + look.at);
            // Asked after every look, so the string has one letter per look and shows exactly
            // where the pace changes.
            paces += pace.Ticking() ? 't' : 'w';
        }
        EXPECT_EQ(paces, c.paces);
        // The next look is checked only where a case ends ticking: a trickle last looked at 15 ms
        // is due at 15 ms plus one Tick.
        if (pace.Ticking()) {
            EXPECT_EQ(pace.NextLook(), start + c.looks.back().at + LinePace::Tick);
        }
    }
}

} // namespace
