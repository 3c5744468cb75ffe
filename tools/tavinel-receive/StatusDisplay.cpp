#include "StatusDisplay.h"

#include <ostream>

namespace {

// Often enough to look alive, rarely enough to cost nothing at full speed.
constexpr std::chrono::milliseconds DrawInterval{200};

} // namespace

StatusDisplay::StatusDisplay(std::ostream& stream, bool terminal) : stream(stream), terminal(terminal) {}

void StatusDisplay::Line(const std::string& text)
{
    ClearProgress();
    // In one piece: standard error writes each insertion at once.
    stream << text + '\n' << std::flush;
}

void StatusDisplay::Progress(const std::string& text)
{
    if (!terminal)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (now < nextDraw)
        return;
    nextDraw = now + DrawInterval;
    // Blanks over the rest of a longer line drawn before.
    const size_t padding = shownWidth > text.size() ? shownWidth - text.size() : 0;
    stream << '\r' + text + std::string(padding, ' ') << std::flush;
    shownWidth = text.size();
}

void StatusDisplay::ClearProgress()
{
    if (shownWidth == 0)
        return;
    stream << '\r' + std::string(shownWidth, ' ') + '\r' << std::flush;
    shownWidth = 0;
    nextDraw = {};
}
