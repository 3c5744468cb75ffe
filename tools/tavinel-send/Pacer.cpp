#include "Pacer.h"

#include <algorithm>
#include <thread>

namespace {

constexpr uint64_t ChunksPerSecond = 50;
// Beyond this a chunk no longer makes the pacing finer, only the writes slower.
constexpr uint64_t LargestChunk = 4096;
// One byte a nanosecond is beyond any line; the bound keeps DueAfter exact.
constexpr uint64_t FastestRate = 1000000000;

} // namespace

Pacer::Pacer(uint64_t bytesPerSecond)
    : bytesPerSecond(std::clamp<uint64_t>(bytesPerSecond, 1, FastestRate))
{
}

size_t Pacer::ChunkSize() const
{
    return std::clamp<uint64_t>(bytesPerSecond / ChunksPerSecond, 1, LargestChunk);
}

std::chrono::nanoseconds Pacer::DueAfter(uint64_t sent) const
{
    using std::chrono::nanoseconds;
    const uint64_t wholeSeconds = sent / bytesPerSecond;
    const uint64_t rest = sent % bytesPerSecond;
    return std::chrono::seconds(wholeSeconds) + nanoseconds(rest * 1000000000 / bytesPerSecond);
}

void Pacer::Start()
{
    start = std::chrono::steady_clock::now();
}

void Pacer::WaitUntilDue(uint64_t sent) const
{
    std::this_thread::sleep_until(start + DueAfter(sent));
}
