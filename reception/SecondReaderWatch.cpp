#include "SecondReaderWatch.h"

#include "SerialLink.h"
#include "ThreadClock.h"

#include <algorithm>

namespace {

// With the node watched, a walk finds only a reader that opened another
// node of the same device: rare enough that walks then take a tenth of a
// millisecond a second at most, less than a quiet reception costs, however
// many processes the machine runs.
constexpr std::chrono::milliseconds WatchedWalkInterval{60000};
constexpr double WatchedWalkShare = 0.0001;
// Without a watch, walks take at most this share of the processor.
constexpr double WalkShare = 0.001;

// How long after a walk that cost `cost` the next may come.
std::chrono::steady_clock::duration Spacing(std::chrono::nanoseconds cost, std::chrono::milliseconds interval,
                                            bool watched)
{
    const double share = watched ? WatchedWalkShare : WalkShare;
    const auto spaced = std::chrono::duration_cast<std::chrono::steady_clock::duration>(cost / share);
    return std::max<std::chrono::steady_clock::duration>(watched ? WatchedWalkInterval : interval, spaced);
}

} // namespace

SecondReaderWatch::SecondReaderWatch(std::chrono::milliseconds interval)
    : interval(interval), nextLook(Clock::now() + interval)
{
}

std::optional<std::vector<FileHolder>> SecondReaderWatch::Look(CSerialLink& link)
{
    const Clock::time_point now = Clock::now();
    if (now < nextLook && !link.OpensWaiting())
        return std::nullopt;
    nextLook = now + interval;
    const std::optional<bool> opened = link.OpenedAgain();
    if (!nextWalk)
        // Open looked for holders as the watch began: that was the last walk.
        nextWalk = now + Spacing(link.HoldersLookTime(), interval, opened.has_value()) - interval;
    if (!opened.value_or(false) && now < *nextWalk)
        return std::nullopt;
    return Walk(link, opened, now);
}

std::optional<std::vector<FileHolder>> SecondReaderWatch::LookAtEnd(CSerialLink& link)
{
    const std::optional<bool> opened = link.OpenedAgain(true);
    if (opened == false)
        return std::nullopt;
    return Walk(link, opened, Clock::now());
}

std::optional<std::vector<FileHolder>> SecondReaderWatch::Walk(CSerialLink& link, std::optional<bool> opened,
                                                               Clock::time_point now)
{
    const std::chrono::nanoseconds before = ThreadProcessorTime();
    std::vector<FileHolder> holders = OtherHolders(link.Handle());
    nextWalk = now + Spacing(ThreadProcessorTime() - before, interval, opened.has_value());
    // An open seen is a reader even when it has gone by now: it may have
    // taken bytes.
    if (holders.empty() && !opened.value_or(false))
        return std::nullopt;
    return holders;
}
