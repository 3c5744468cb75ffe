#include "SecondReaderWatch.h"

SecondReaderWatch::SecondReaderWatch(std::chrono::milliseconds interval)
    : interval(interval), nextLook(Clock::now() + interval)
{
}

std::vector<FileHolder> SecondReaderWatch::Look(int descriptor)
{
    const Clock::time_point now = Clock::now();
    if (now < nextLook)
        return {};
    nextLook = now + interval;
    return OtherHolders(descriptor);
}
