#pragma once

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <string>

// Shows the status text and the progress position at the pace both windows
// keep (DisplayPace.h); the latest values are shown when the frame ends, so
// nothing the user should see is left out. The window passes its WM_TIMER
// for `TimerId` to Flush.
class PacedDisplay {
public:
    static constexpr UINT_PTR TimerId = 1;

    PacedDisplay(HWND window, HWND status, HWND progress);

    // A progress count: held to the frame rate.
    void SetText(const std::string& text);
    // A new phase: shown and painted at once, with whatever waits.
    void ShowPhase(const std::string& text);
    // The bar's range, from 0 to `upper`, set at once.
    void SetRange(uint32_t upper);
    // A position comes with the status text that follows it, and shows with it.
    void SetPosition(uint32_t position);
    void Flush();

private:
    using Clock = std::chrono::steady_clock;

    void ShowWhenDue();

    HWND window;
    HWND status;
    HWND progress;
    // The bar counts in int; counts above that are shown halved as often as
    // needed.
    int progressShift = 0;
    std::wstring text;
    int position = 0;
    bool textWaiting = false;
    bool positionWaiting = false;
    bool timerSet = false;
    Clock::time_point shown{};
};
