#include "Pacer.h"

#include <gtest/gtest.h>

namespace {

using std::chrono::milliseconds;

struct PaceCase {
    uint32_t bitsPerSecond;
    uint64_t bytes;
    std::chrono::nanoseconds due;
};

// A byte is ten bits on the line; eight would make the sender a fifth too fast.
TEST(Pacer, KeepsToTenBitsAByte)
{
    const PaceCase cases[] = {
        {115200, 11520, milliseconds(1000)},
        {38400, 1920, milliseconds(500)},
        {9600, 96, milliseconds(100)},
        {4800, 1, std::chrono::microseconds(2083)},
    };
    for (const PaceCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.bitsPerSecond) + " bps");
        const Pacer pacer = Pacer::ForLineSpeed(c.bitsPerSecond);
        EXPECT_NEAR(pacer.DueAfter(c.bytes).count(), c.due.count(), 1000);
        EXPECT_GE(pacer.ChunkSize(), 1u);
    }
}

} // namespace
