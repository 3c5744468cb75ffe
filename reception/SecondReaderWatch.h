#pragma once

#include "FileHolders.h"
#include "LineHandle.h"

#include <chrono>
#include <optional>
#include <vector>

class CSerialLink;

// Looks again, now and then, for other programs that have the port open
// while a reception runs. Open refuses a port someone holds, but a program
// may open it later: root is exempt from TIOCEXCL, and anyone may open a
// port that is not locked. Such a reader takes bytes from the reception,
// leaving a file with holes.
//
// Finding the holders walks /proc, every descriptor of every process:
// milliseconds, far more than a serial line's bytes cost. So /proc is
// walked when the link saw its port's node opened again, and otherwise
// once a minute, for a node of the same device elsewhere, or less often on
// a crowded machine (about every 12 minutes with 3,000 processes). Where
// the link cannot tell, /proc is walked once an interval, or less often on
// a crowded machine, so that the walks never take more than a thousandth
// of the processor.
class SecondReaderWatch {
public:
    explicit SecondReaderWatch(std::chrono::milliseconds interval = std::chrono::seconds(1));

    // Another reader, when a look is due (the first one an interval after
    // the watch began, or at once when a wait found the node opened) and finds one: the other holders of the port, or none
    // when the port's node was opened and its opener has gone since. Empty
    // when no other reader was seen.
    std::optional<std::vector<FileHolder>> Look(CSerialLink& link);
    // The same as the reception ends, due or not, so that no open of the
    // node goes uncounted; /proc is walked only if one came, or if the node
    // cannot be watched.
    std::optional<std::vector<FileHolder>> LookAtEnd(CSerialLink& link);

private:
    using Clock = std::chrono::steady_clock;

    std::optional<std::vector<FileHolder>> Walk(CSerialLink& link, std::optional<bool> opened,
                                                Clock::time_point now);

    std::chrono::milliseconds interval;
    Clock::time_point nextLook;
    // Set at the first look.
    std::optional<Clock::time_point> nextWalk;
};
