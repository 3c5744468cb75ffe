#pragma once

#include <windows.h>

#include <string>

// The sunken status panel: the status line, and under it, in a smaller
// font, what the last reception left (the outcome), the two centred as a
// block where the template centres the status vertically. The window draws
// the panel itself so that the two lines share it whatever the template's
// rectangles; the outcome's own control stays hidden, holding its text for
// whoever reads the window.
class StatusPanel {
public:
    StatusPanel(HWND status, HWND outcome);
    ~StatusPanel();
    StatusPanel(const StatusPanel&) = delete;
    StatusPanel& operator=(const StatusPanel&) = delete;

    void SetOutcome(const std::wstring& text);
    // The window's WM_DRAWITEM for the status control.
    void Draw(const DRAWITEMSTRUCT& item) const;

private:
    HWND status;
    HWND outcome;
    bool centredVertically;
    HFONT outcomeFont = nullptr;
    std::wstring outcomeText;
};
