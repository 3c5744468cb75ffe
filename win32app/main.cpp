#include "CReceiverDlg.h"

#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

namespace {

// The accessibility services that describe the controls are COM objects.
class ComApartment {
public:
    ComApartment() : initialised(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~ComApartment()
    {
        if (initialised)
            CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    bool initialised;
};

} // namespace

// The program is its window: it ends when the window closes.
int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    const ComApartment apartment;
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    CReceiverDlg window;
    window.DoModal(nullptr);
    return 0;
}
