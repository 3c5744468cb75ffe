/*
 * Holds back progress texts and bar positions to one update per frame, while phases and ranges go
 * out at once. SetPosition only stores its value; the SetText after it decides between showing now
 * and leaving a timer. Flush writes what waits, stops the timer and starts a new frame.
 */
#include "PacedDisplay.h"

#include "DisplayPace.h"
#include "WideText.h"

#include <commctrl.h>

#include <algorithm>
#include <climits>

PacedDisplay::PacedDisplay(HWND window, HWND status, HWND progress)
    : window(window), status(status), progress(progress)
{
}

void PacedDisplay::SetText(const std::string& newText)
{
    text = Wide(newText);
    textWaiting = true;
    ShowWhenDue();
}

void PacedDisplay::ShowPhase(const std::string& newText)
{
    text = Wide(newText);
    textWaiting = true;
    Flush();
    UpdateWindow(status);
    UpdateWindow(progress);
}

void PacedDisplay::SetRange(uint32_t upper)
{
    // A waiting position was scaled with the old shift, so it must go out before the shift
    // changes.
    Flush();
    progressShift = 0;
    // An upper of 3000000000 is above INT_MAX, so the shift becomes 1 and the bar ends at
    // 1500000000.
    while ((upper >> progressShift) > static_cast<uint32_t>(INT_MAX))
        ++progressShift;
    // A range of 0 to 0 would leave the bar nothing to fill.
    SendMessageW(progress, PBM_SETRANGE32, 0, std::max(1, static_cast<int>(upper >> progressShift)));
}

void PacedDisplay::SetPosition(uint32_t newPosition)
{
    position = static_cast<int>(newPosition >> progressShift);
    positionWaiting = true;
}

void PacedDisplay::ShowWhenDue()
{
    const auto sinceShown = Clock::now() - shown;
    if (sinceShown >= DisplayPace::Frame) {
        Flush();
        return;
    }
    if (timerSet)
        return;
    // A text coming 100 ms after the last showing waits 250 + 100 - 100 = 250 ms.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(DisplayPace::Frame + DisplayPace::Late - sinceShown);
    SetTimer(window, TimerId, static_cast<UINT>(wait.count()), nullptr);
    timerSet = true;
}

void PacedDisplay::Flush()
{
    if (timerSet)
        KillTimer(window, TimerId);
    timerSet = false;
    if (textWaiting)
        SetWindowTextW(status, text.c_str());
    if (positionWaiting)
        SendMessageW(progress, PBM_SETPOS, static_cast<WPARAM>(position), 0);
    textWaiting = positionWaiting = false;
    shown = Clock::now();
}
