/*
 * Attaches descriptions to a dialog's controls through the Windows accessibility annotation
 * service. DescribeControls makes one service object and passes it through the enumeration to each
 * child window, while DescribeStatus makes its own for the status control. Both look the base text
 * up by control identifier.
 */
#include "AccessibleDescriptions.h"

#include "ControlIds.h"
#include "ResourceText.h"
#include "WideText.h"

#include <initguid.h>
#include <oleacc.h>

namespace {

// The accessibility services, released at the end of each use.
class AccPropServices {
public:
    AccPropServices()
    {
        // COM must be initialised on this thread; on failure `services` stays null and Describe
        // does nothing.
        CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                         reinterpret_cast<void**>(&services));
    }
    ~AccPropServices()
    {
        if (services)
            services->Release();
    }
    AccPropServices(const AccPropServices&) = delete;
    AccPropServices& operator=(const AccPropServices&) = delete;

    void Describe(HWND control, const std::wstring& description)
    {
        if (!services || !control)
            return;
        // An empty text clears the annotation instead of setting an empty one.
        if (description.empty())
            services->ClearHwndProps(control, OBJID_CLIENT, CHILDID_SELF, &PROPID_ACC_DESCRIPTION, 1);
        else
            services->SetHwndPropStr(control, OBJID_CLIENT, CHILDID_SELF, PROPID_ACC_DESCRIPTION,
                                     description.c_str());
    }

private:
    IAccPropServices* services = nullptr;
};

BOOL CALLBACK DescribeOne(HWND control, LPARAM services)
{
    const int id = GetDlgCtrlID(control);
    // Identifiers of zero or below, such as IDC_STATIC's -1, name no particular control.
    if (id > 0)
        reinterpret_cast<AccPropServices*>(services)->Describe(control, ControlDescription(id));
    return TRUE;
}

} // namespace

void DescribeControls(HWND dialog)
{
    AccPropServices services;
    EnumChildWindows(dialog, &DescribeOne, reinterpret_cast<LPARAM>(&services));
}

void DescribeStatus(HWND dialog, const std::string& outcome)
{
    std::wstring description = ControlDescription(ReceiverControl::Status);
    if (!outcome.empty())
        description += L" : " + Wide(outcome);
    AccPropServices services;
    services.Describe(GetDlgItem(dialog, ReceiverControl::Status), description);
}
