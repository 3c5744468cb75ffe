#include "ProgressBar.h"

#include "ProgressLine.h"
#include "SenderTexts.h"
#include "Terminal.h"

#include <cstdio>

namespace {

// What the line is drawn in when the terminal does not tell its width.
constexpr unsigned DefaultColumns = 80;

} // namespace

ProgressBar::ProgressBar(uint64_t total)
    : enabled(IsTerminal(StandardError)), total(total), start(std::chrono::steady_clock::now())
{
}

ProgressBar::~ProgressBar()
{
    Finish();
}

void ProgressBar::Show(uint64_t sent)
{
    if (!enabled)
        return;
    const unsigned columns = TerminalColumns(StandardError);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    const std::string line =
        SenderText::ProgressLine(sent, total, elapsed.count(), columns > 0 ? columns : DefaultColumns);
    if (line == shown)
        return;
    // Blanks over what a longer line before left on the screen.
    const size_t blanks = shown.size() > line.size() ? shown.size() - line.size() : 0;
    shown = line;
    std::fprintf(stderr, "\r%s%s", line.c_str(), std::string(blanks, ' ').c_str());
    std::fflush(stderr);
}

void ProgressBar::Finish()
{
    if (shown.empty())
        return;
    std::fputc('\n', stderr);
    shown.clear();
}
