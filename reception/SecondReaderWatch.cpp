#include "SecondReaderWatch.h"

#include "SerialLink.h"

#include <algorithm>
#include <ctime>

namespace {

// With the node watched, a walk finds only a reader that opened another
// node of the same device.
constexpr std::chrono::seconds WatchedWalkInterval{60};
// Without a watch, walks take at most this share of the processor.
constexpr double WalkShare = 0.001;

std::chrono::nanoseconds ThreadProcessorTime()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

} // namespace

SecondReaderWatch::SecondReaderWatch(std::chrono::milliseconds interval)
    : interval(interval), nextLook(Clock::now() + interval)
{
}

std::vector<FileHolder> SecondReaderWatch::Look(CSerialLink& link)
{
    const Clock::time_point now = Clock::now();
    if (now < nextLook)
        return {};
    nextLook = now + interval;
    const std::optional<bool> opened = link.OpenedAgain();
    if (!nextWalk)
        // Open looked for holders as the watch began.
        nextWalk = opened ? now + WatchedWalkInterval : now;
    if (!opened.value_or(false) && now < *nextWalk)
        return {};
    return Walk(link.Descriptor(), opened.has_value(), now);
}

std::vector<FileHolder> SecondReaderWatch::Walk(int descriptor, bool watched, Clock::time_point now)
{
    const std::chrono::nanoseconds before = ThreadProcessorTime();
    std::vector<FileHolder> holders = OtherHolders(descriptor);
    const std::chrono::nanoseconds cost = ThreadProcessorTime() - before;
    const auto spaced = std::chrono::duration_cast<Clock::duration>(cost / WalkShare);
    nextWalk = now + (watched ? Clock::duration(WatchedWalkInterval) : std::max<Clock::duration>(interval, spaced));
    return holders;
}
