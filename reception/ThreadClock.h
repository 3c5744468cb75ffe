#pragma once

#include <chrono>
#include <ctime>

// The processor time the calling thread has used so far.
inline std::chrono::nanoseconds ThreadProcessorTime()
{
    timespec used{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
    return std::chrono::seconds(used.tv_sec) + std::chrono::nanoseconds(used.tv_nsec);
}
