#pragma once

#include <string>

// The receiver's port map entry COMn, pointed at a path for one run of the
// sender and taken away again when the run ends, however it ends. Even a
// kill -9 cannot leave it leading to a stranger's pseudo-terminal, see
// ServedLinePath.
class PortMapEntry {
public:
    enum class Result { Made, PointsElsewhere, NotALink, Failed };

    PortMapEntry() = default;
    PortMapEntry(const PortMapEntry&) = delete;
    PortMapEntry& operator=(const PortMapEntry&) = delete;
    ~PortMapEntry();

    // Creates the map's folders if needed. An entry already there is left
    // alone unless `force`, and then only a link, which Remove puts back; an
    // entry left by a sender that is gone is taken over without `force` and
    // not put back.
    Result Make(const std::string& comName, const std::string& target, bool force);
    // Removes the entry, or puts back the link it replaced; an entry that
    // someone else changed meanwhile is left as it is.
    void Remove();

    const std::string& Path() const { return path; }
    // What an entry already there points at, or what Remove put back.
    const std::string& Previous() const { return previous; }
    // Why Make failed.
    const std::string& Problem() const { return problem; }
    // What the entry pointed at when Make took it over from a sender that is
    // gone; empty otherwise.
    const std::string& TakenOver() const { return takenOver; }

private:
    bool PointAt(const std::string& linkTarget);

    std::string com;
    std::string path;
    std::string target;
    std::string previous;
    std::string problem;
    std::string takenOver;
    bool made = false;
};

// The path the entry gives for a pseudo-terminal this process serves. It
// leads through /proc/<pid>/root, so it exists only while this process does:
// once the sender is gone, even killed, the entry leads nowhere and the
// receiver finds no port, instead of opening whatever pseudo-terminal later
// gets the same number.
// Its form is the one ServedLine.h recognises.
std::string ServedLinePath(const std::string& slavePath);
