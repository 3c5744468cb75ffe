#pragma once

#include <string>

// The receiver's port map entry COMn, pointed at a path for one run of the
// sender and taken away again when the run ends, however it ends.
class PortMapEntry {
public:
    enum class Result { Made, PointsElsewhere, NotALink, Failed };

    PortMapEntry() = default;
    PortMapEntry(const PortMapEntry&) = delete;
    PortMapEntry& operator=(const PortMapEntry&) = delete;
    ~PortMapEntry();

    // Creates the map's folders if needed. An entry already there is left
    // alone unless `force`, and then only a link, which Remove puts back.
    Result Make(const std::string& comName, const std::string& target, bool force);
    // Removes the entry, or puts back the link it replaced; an entry that
    // someone else changed meanwhile is left as it is.
    void Remove();

    const std::string& Path() const { return path; }
    // What an entry already there points at, or what Remove put back.
    const std::string& Previous() const { return previous; }
    // Why Make failed.
    const std::string& Problem() const { return problem; }

private:
    bool PointAt(const std::string& linkTarget);

    std::string com;
    std::string path;
    std::string target;
    std::string previous;
    std::string problem;
    bool made = false;
};
