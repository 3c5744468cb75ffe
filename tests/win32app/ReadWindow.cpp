// Prints what a user sees of a top-level window of another program: its
// controls' ids, whether each is enabled and its text (a drop-down list's
// selected item, a progress bar's position), and which has the focus. The
// window tests read the native window through it, as an accessibility
// client would, without any hook in the program itself.
//
//   read-window.exe CAPTION
//
// Lines: "focus ID", then "ID ENABLED TEXT" per control, in UTF-8. Exit
// status 1 when no window has that caption.
#include "WideText.h"

#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <string>

namespace {

std::wstring TextOf(HWND control)
{
    wchar_t className[64] = {};
    GetClassNameW(control, className, 64);
    if (lstrcmpiW(className, PROGRESS_CLASSW) == 0)
        return std::to_wstring(SendMessageW(control, PBM_GETPOS, 0, 0));
    wchar_t text[1024] = {};
    SendMessageW(control, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text));
    return text;
}

BOOL CALLBACK PrintControl(HWND control, LPARAM window)
{
    // Only the window's own controls, not a drop-down list's inner parts.
    if (GetParent(control) != reinterpret_cast<HWND>(window))
        return TRUE;
    std::printf("%d %d %s\n", GetDlgCtrlID(control), IsWindowEnabled(control) ? 1 : 0,
                Utf8(TextOf(control)).c_str());
    return TRUE;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2)
        return 2;
    const HWND window = FindWindowW(nullptr, argv[1]);
    if (!window)
        return 1;
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &thread);
    std::printf("focus %d\n", thread.hwndFocus ? GetDlgCtrlID(thread.hwndFocus) : 0);
    EnumChildWindows(window, &PrintControl, reinterpret_cast<LPARAM>(window));
    return 0;
}
