#include "ProgressBar.h"

#include "SenderTexts.h"

#include <cstdio>
#include <unistd.h>

ProgressBar::ProgressBar(uint64_t total) : enabled(isatty(STDERR_FILENO) == 1), total(total) {}

ProgressBar::~ProgressBar()
{
    Finish();
}

void ProgressBar::Show(uint64_t sent)
{
    if (!enabled)
        return;
    const std::string line = SenderText::ProgressLine(sent, total);
    if (line == shown)
        return;
    shown = line;
    std::fprintf(stderr, "\r%s", line.c_str());
    std::fflush(stderr);
}

void ProgressBar::Finish()
{
    if (shown.empty())
        return;
    std::fputc('\n', stderr);
    shown.clear();
}
