#pragma once

#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <string>

// Where the reception's status goes: plain lines, which a journal keeps,
// and on a terminal one progress line drawn over itself.
class StatusDisplay {
public:
    StatusDisplay(std::ostream& stream, bool terminal);

    bool Terminal() const { return terminal; }
    void Line(const std::string& text);
    // Draws the progress line, at most a few times a second.
    void Progress(const std::string& text);
    void ClearProgress();

private:
    std::ostream& stream;
    bool terminal;
    size_t shownWidth = 0;
    std::chrono::steady_clock::time_point nextDraw{};
};
