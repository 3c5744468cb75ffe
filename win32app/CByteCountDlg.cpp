/*
 * Asks for a byte count in a modal dialog and hands it back through `value`. Opening puts the
 * current `value` in the field; OK ends the dialog only once ReadField accepts the text, and a
 * refusal shows its reason and returns the user to the field.
 */
#include "CByteCountDlg.h"

#include "AccessibleDescriptions.h"
#include "ApplicationName.h"
#include "ByteCountReading.h"
#include "ByteCountTexts.h"
#include "ControlIds.h"
#include "WideText.h"

namespace {

// Replaces the first occurrence only; a text without the marker comes back unchanged.
std::string Replaced(std::string text, std::string_view marker, const std::string& by)
{
    const size_t at = text.find(marker);
    if (at != std::string::npos)
        text.replace(at, marker.size(), by);
    return text;
}

} // namespace

CByteCountDlg::CByteCountDlg() : ModalDialog(DialogId::ByteCount) {}

INT_PTR CByteCountDlg::OnMessage(UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        OnInitDialog();
        // The focus was set on OK, so that Enter accepts the count shown.
        return FALSE;
    case WM_COMMAND:
        // ReadField runs only for OK, and a refused entry leaves the dialog open.
        if (LOWORD(wParam) == ByteCountControl::Ok && ReadField())
            EndDialog(Handle(), IDOK);
        else if (LOWORD(wParam) == ByteCountControl::Cancel)
            EndDialog(Handle(), IDCANCEL);
        return TRUE;
    default:
        return FALSE;
    }
}

void CByteCountDlg::OnInitDialog()
{
    CentreOver(GetWindow(Handle(), GW_OWNER));
    DescribeControls(Handle());
    SetItemText(ByteCountControl::Field, std::to_string(value));
    SetFocus(Item(ByteCountControl::Ok));
}

bool CByteCountDlg::ReadField()
{
    const std::optional<int32_t> number = ReadByteCount(ItemText(ByteCountControl::Field));
    if (!number) {
        Refuse(ByteCountText::NotANumber);
        return false;
    }
    value = *number;
    if (!ByteCountInRange(value)) {
        // The inner call fills %1 with the minimum, the outer one %2 with the maximum.
        Refuse(Replaced(Replaced(ByteCountText::OutOfRange, "%1", std::to_string(ByteCountMinimum)), "%2",
                        std::to_string(ByteCountMaximum)));
        return false;
    }
    return true;
}

void CByteCountDlg::Refuse(const std::string& message)
{
    MessageBoxW(Handle(), Wide(message).c_str(), ApplicationName().c_str(), MB_ICONEXCLAMATION | MB_OK);
    const HWND field = Item(ByteCountControl::Field);
    SetFocus(field);
    // From 0 to -1 selects the whole text, so that typing replaces the refused entry.
    SendMessageW(field, EM_SETSEL, 0, -1);
}
