#pragma once

#include <windows.h>

#include <string>

// A dialog made from a template in the program's resources and run modally
// by the system's dialog manager, which applies the dialog keys (Tab, Enter,
// Escape, access keys) in its own loop. A derived dialog handles its
// messages in OnMessage.
class ModalDialog {
public:
    explicit ModalDialog(int templateId) : templateId(templateId) {}
    virtual ~ModalDialog() = default;
    ModalDialog(const ModalDialog&) = delete;
    ModalDialog& operator=(const ModalDialog&) = delete;

    // Shows the dialog and returns once it has ended: IDOK, IDCANCEL, or -1
    // when it could not be made.
    INT_PTR DoModal(HWND owner);
    HWND Handle() const { return window; }
    HWND Item(int id) const { return GetDlgItem(window, id); }

protected:
    // TRUE where the message was handled, as a dialog procedure returns.
    virtual INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    void SetItemText(int id, const std::string& utf8);
    std::string ItemText(int id) const;
    // Centred over `owner`, moved inside the work area where it would stick
    // out.
    void CentreOver(HWND owner);

private:
    static INT_PTR CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    int templateId;
    HWND window = nullptr;
};
