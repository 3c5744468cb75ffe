/*
 * Ties a C++ object to a Win32 dialog. DoModal passes the object's address to the dialog manager,
 * Procedure stores it in the window when WM_INITDIALOG brings it, and from then on messages reach
 * that object's OnMessage. The helpers work through the handle kept at that point, so they are for
 * use while the dialog is up.
 */
#include "ModalDialog.h"

#include "WideText.h"

#include <algorithm>

INT_PTR ModalDialog::DoModal(HWND owner)
{
    const INT_PTR result = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(templateId), owner,
                                           &ModalDialog::Procedure, reinterpret_cast<LPARAM>(this));
    window = nullptr;
    return result;
}

INT_PTR CALLBACK ModalDialog::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrW(window, DWLP_USER, lParam);
        reinterpret_cast<ModalDialog*>(lParam)->window = window;
    }
    auto* dialog = reinterpret_cast<ModalDialog*>(GetWindowLongPtrW(window, DWLP_USER));
    // Some messages, WM_SETFONT among them, come before WM_INITDIALOG, when no object is stored
    // yet; FALSE leaves them to the dialog manager.
    return dialog ? dialog->OnMessage(message, wParam, lParam) : FALSE;
}

void ModalDialog::SetItemText(int id, const std::string& utf8)
{
    SetDlgItemTextW(window, id, Wide(utf8).c_str());
}

std::string ModalDialog::ItemText(int id) const
{
    const HWND item = Item(id);
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(item)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(item, text.data(), static_cast<int>(text.size()))));
    return Utf8(text);
}

void ModalDialog::CentreOver(HWND owner)
{
    RECT mine;
    RECT over;
    GetWindowRect(window, &mine);
    GetWindowRect(owner ? owner : GetDesktopWindow(), &over);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(owner ? owner : window, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    const LONG width = mine.right - mine.left;
    const LONG height = mine.bottom - mine.top;
    LONG left = over.left + (over.right - over.left - width) / 2;
    LONG top = over.top + (over.bottom - over.top - height) / 2;
    // std::max keeps the upper bound from falling below the lower one, which std::clamp requires:
    // a width of 1200 in a work area from 0 to 1000 gives 0, not -200.
    left = std::clamp(left, work.left, std::max(work.left, work.right - width));
    top = std::clamp(top, work.top, std::max(work.top, work.bottom - height));
    SetWindowPos(window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
