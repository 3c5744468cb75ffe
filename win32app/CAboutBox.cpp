/*
 * Centres the box over its owner and ends it on IDOK or IDCANCEL, which the dialog manager sends
 * for Enter and Escape even without buttons.
 */
#include "CAboutBox.h"

#include "ControlIds.h"

CAboutBox::CAboutBox() : ModalDialog(DialogId::About) {}

INT_PTR CAboutBox::OnMessage(UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        CentreOver(GetWindow(Handle(), GW_OWNER));
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)
            EndDialog(Handle(), LOWORD(wParam));
        return TRUE;
    default:
        return FALSE;
    }
}
