#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>

// Where the reception's status goes: plain lines, which a journal keeps,
// and on a terminal one progress line drawn over itself. Quiet, only the
// errors.
class StatusDisplay {
public:
    // `descriptor` is the stream's, looked at for a terminal and its width.
    StatusDisplay(std::ostream& stream, int descriptor, bool quiet);

    bool Terminal() const { return terminal; }
    bool Quiet() const { return quiet; }
    void Line(const std::string& text);
    void Error(const std::string& text);
    // Draws the progress line that `text` makes for the terminal's width, at
    // most a few times a second.
    void Progress(const std::function<std::string(unsigned columns)>& text);
    void ClearProgress();

private:
    void Write(const std::string& line);

    std::ostream& stream;
    int descriptor;
    bool terminal;
    bool quiet;
    size_t shownWidth = 0;
    std::chrono::steady_clock::time_point nextDraw{};
};
