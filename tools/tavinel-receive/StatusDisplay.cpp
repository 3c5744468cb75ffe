#include "StatusDisplay.h"

#include "Terminal.h"

#include <ostream>

namespace {

// Often enough to look alive, rarely enough to cost nothing at full speed.
constexpr std::chrono::milliseconds DrawInterval{200};

// What the line is drawn in when the terminal does not tell its width.
constexpr unsigned DefaultColumns = 80;

} // namespace

StatusDisplay::StatusDisplay(std::ostream& stream, int descriptor, bool quiet)
    : stream(stream), descriptor(descriptor), terminal(IsTerminal(descriptor)), quiet(quiet)
{
}

void StatusDisplay::Line(const std::string& text)
{
    if (!quiet)
        Write(text);
}

void StatusDisplay::Error(const std::string& text)
{
    Write(text);
}

void StatusDisplay::Write(const std::string& line)
{
    ClearProgress();
    // In one piece: standard error writes each insertion at once.
    stream << line + '\n' << std::flush;
}

void StatusDisplay::Progress(const std::function<std::string(unsigned columns)>& text)
{
    if (!terminal || quiet)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (now < nextDraw)
        return;
    nextDraw = now + DrawInterval;
    const unsigned columns = TerminalColumns(descriptor);
    const std::string line = text(columns > 0 ? columns : DefaultColumns);
    // Blanks over the rest of a longer line drawn before.
    const size_t padding = shownWidth > line.size() ? shownWidth - line.size() : 0;
    stream << '\r' + line + std::string(padding, ' ') << std::flush;
    shownWidth = line.size();
}

void StatusDisplay::ClearProgress()
{
    if (shownWidth == 0)
        return;
    stream << '\r' + std::string(shownWidth, ' ') + '\r' << std::flush;
    shownWidth = 0;
    nextDraw = {};
}
