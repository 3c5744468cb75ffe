#pragma once

#include "FileHolders.h"

#include <chrono>
#include <vector>

// Looks again, now and then, for other programs that have the port open
// while a reception runs. Open refuses a port someone holds, but a program
// may open it later: root is exempt from TIOCEXCL, and anyone may open a
// port that is not locked. Such a reader takes bytes from the reception,
// leaving a file with holes. A look walks /proc, so it is taken at most
// once an interval, whenever the reception passes by anyway.
class SecondReaderWatch {
public:
    explicit SecondReaderWatch(std::chrono::milliseconds interval = std::chrono::seconds(1));

    // The other holders of the port, when a look is due (the first one an
    // interval after the watch began); empty otherwise.
    std::vector<FileHolder> Look(int descriptor);

private:
    using Clock = std::chrono::steady_clock;

    std::chrono::milliseconds interval;
    Clock::time_point nextLook;
};
