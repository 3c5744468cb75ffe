/*
 * Runs the receiver's main window: collects the settings from its controls, starts and stops a
 * reception with one button, and shows its stages and ending. RunReception is called on the
 * window's own thread with the dialog itself, so messages are handled meanwhile in nested loops
 * such as DrainMessages, and handlers can run while a reception is on the stack. Two flags keep
 * this in order: `running` is cleared to ask for a stop, while `receptionOnStack` stays set until
 * RunReception has returned. The lists carry their values as item data, which must be filled in
 * before anything is selected by value.
 */
#include "CReceiverDlg.h"

#include "AccessibleDescriptions.h"
#include "ApplicationName.h"
#include "CAboutBox.h"
#include "ControlIds.h"
#include "EndingWords.h"
#include "ReceiverTexts.h"
#include "ReceptionTexts.h"
#include "ReleaseFraming.h"
#include "ResourceText.h"
#include "RunReception.h"
#include "WideText.h"

#include <commctrl.h>
#include <commdlg.h>

#include <algorithm>
#include <array>

namespace {

// The file chooser's one filter, in the system dialog's form: name, pattern.
constexpr wchar_t AllFilesFilter[] = L"Tous (*.*)\0*.*\0";
constexpr int IconId = 128;
// MakeTooltip registers the tool under this identifier and ShowOutcome finds it again by it,
// together with the dialog's handle.
constexpr UINT_PTR StatusTool = 1;

// The controls a reception locks, in the order it disables them.
constexpr std::array SettingControls{
    ReceiverControl::ByteCountButton, ReceiverControl::PathField, ReceiverControl::FileButton,
    ReceiverControl::SpeedList,       ReceiverControl::PortList,  ReceiverControl::VariantList,
    ReceiverControl::InterfaceList,   ReceiverControl::AboutButton,
};

// Does not return: the abort keeps that promise should FatalAppExitW come back, and the cases of
// ItemValue rely on it not to fall through into the next one.
[[noreturn]] void TemplateMismatch(const wchar_t* what)
{
    FatalAppExitW(0, what);
    std::abort();
}

// The value an item of the lists stands for, so that no code depends on the
// lists' order; a name the program does not know is a broken template.
LPARAM ItemValue(int list, const std::string& name)
{
    switch (list) {
    case ReceiverControl::VariantList:
        if (const std::optional<ProtocolVariant> variant = VariantNamed(name))
            return static_cast<LPARAM>(*variant);
        TemplateMismatch(L"The release list names an unknown release");
    case ReceiverControl::SpeedList:
        // The template's text must match SpeedText's spelling exactly, since the comparison is
        // between strings and not numbers.
        for (uint32_t speed : LineSpeeds)
            if (SpeedText(speed) == name)
                return speed;
        TemplateMismatch(L"The speed list names an unknown speed");
    case ReceiverControl::InterfaceList:
        if (const std::optional<LineInterface> lineInterface = InterfaceNamed(name))
            return static_cast<LPARAM>(*lineInterface);
        TemplateMismatch(L"The interface list names an unknown interface");
    default:
        // FillLists passes four lists, so the one that gets here is the port list.
        return ComNumber(name);
    }
}

} // namespace

CReceiverDlg::CReceiverDlg() : ModalDialog(DialogId::Receiver) {}

INT_PTR CReceiverDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        OnInitDialog();
        // The focus goes to the first tab stop, the byte-count button.
        return TRUE;
    case WM_COMMAND:
        OnCommand(LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    case WM_SYSCOMMAND:
        // False leaves the command to the default handling, so that moving, minimising and closing
        // from the system menu go on working.
        return OnSysCommand(wParam);
    case WM_CLOSE:
        running = 0;
        // The dialog manager then posts the Cancel command, which ends it.
        return FALSE;
    case WM_TIMER:
        // The display's timer pushes out what it holds; a tick from another timer is taken without
        // effect.
        if (wParam == PacedDisplay::TimerId)
            display->Flush();
        return TRUE;
    case WM_HELP:
        OnHelp();
        return TRUE;
    case WM_DRAWITEM:
        if (wParam != ReceiverControl::Status)
            return FALSE;
        statusPanel->Draw(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    default:
        return FALSE;
    }
}

void CReceiverDlg::OnInitDialog()
{
    AddAboutEntry();
    // A minimised window is a task-bar button, which shows the window's icon.
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    SendMessageW(Handle(), WM_SETICON, ICON_BIG,
                 reinterpret_cast<LPARAM>(LoadIconW(instance, MAKEINTRESOURCEW(IconId))));
    // LoadIconW gives the standard large size, so the small icon is loaded apart, at the size the
    // system asks for.
    SendMessageW(Handle(), WM_SETICON, ICON_SMALL,
                 reinterpret_cast<LPARAM>(LoadImageW(instance, MAKEINTRESOURCEW(IconId), IMAGE_ICON,
                                                     GetSystemMetrics(SM_CXSMICON),
                                                     GetSystemMetrics(SM_CYSMICON), 0)));
    display = std::make_unique<PacedDisplay>(Handle(), Item(ReceiverControl::Status),
                                             Item(ReceiverControl::Progress));
    statusPanel = std::make_unique<StatusPanel>(Item(ReceiverControl::Status), Item(ReceiverControl::Outcome));
    // Must come before the selections below: SelectText and SelectValue search the items that are
    // in the lists by then.
    FillLists();
    MakeTooltip();
    DescribeControls(Handle());

    const ReceptionSettings defaults;
    display->ShowPhase(ReceiverText::Idle);
    SelectText(ReceiverControl::PortList, defaults.portName);
    SelectValue(ReceiverControl::SpeedList, defaults.lineSpeed);
    running = 0;
    byteCount = defaults.byteCount;
    SelectValue(ReceiverControl::VariantList, static_cast<LPARAM>(defaults.variant));
    SelectValue(ReceiverControl::InterfaceList, static_cast<LPARAM>(defaults.lineInterface));
    SetItemText(ReceiverControl::ByteCountButton, ReceiverText::UnknownSize);
}

void CReceiverDlg::AddAboutEntry()
{
    // FALSE gives this window its own copy of the system menu, so that the added entry shows in no
    // other window.
    const HMENU menu = GetSystemMenu(Handle(), FALSE);
    if (!menu)
        return;
    // The text is loaded before the menu is touched, so a missing one leaves no lone separator
    // behind.
    const std::wstring entry = LoadResourceString(StringId::AboutEntry);
    if (entry.empty())
        return;
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, WindowCommand::About, entry.c_str());
}

void CReceiverDlg::FillLists()
{
    for (int list : {ReceiverControl::PortList, ReceiverControl::SpeedList, ReceiverControl::VariantList,
                     ReceiverControl::InterfaceList}) {
        for (const std::wstring& item : ListItems(list)) {
            // A sorted list tells where the item went.
            const LRESULT index = SendDlgItemMessageW(Handle(), list, CB_ADDSTRING, 0,
                                                      reinterpret_cast<LPARAM>(item.c_str()));
            // The value travels with the item as its data, where SelectedValue and SelectValue
            // look for it whatever the item's position.
            SendDlgItemMessageW(Handle(), list, CB_SETITEMDATA, static_cast<WPARAM>(index),
                                ItemValue(list, Utf8(item)));
        }
    }
}

// The status panel's tooltip tells the outcome in full, which the panel may
// cut short; the panel takes no mouse input, so the window's own area over
// it is the tool.
void CReceiverDlg::MakeTooltip()
{
    // TTS_NOPREFIX keeps an ampersand in the outcome visible, and TTS_ALWAYSTIP shows the tip even
    // while the window is inactive.
    tooltip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                              CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, Handle(), nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    const HWND status = Item(ReceiverControl::Status);
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    // The tooltip subclasses the dialog to see its mouse messages, so no handler here has to relay
    // them.
    tool.uFlags = TTF_SUBCLASS;
    tool.hwnd = Handle();
    tool.uId = StatusTool;
    GetWindowRect(status, &tool.rect);
    // The rectangle is mapped as two points from the screen to the dialog's client area: with the
    // client origin at x = 100, a left edge at 110 becomes 10.
    MapWindowPoints(nullptr, Handle(), reinterpret_cast<POINT*>(&tool.rect), 2);
    tool.lpszText = const_cast<wchar_t*>(L"");
    SendMessageW(tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    // A maximum width also makes the tooltip wrap, so a long outcome takes several lines as wide
    // as the panel.
    SendMessageW(tooltip, TTM_SETMAXTIPWIDTH, 0, tool.rect.right - tool.rect.left);
}

void CReceiverDlg::OnCommand(int id, int notification)
{
    switch (id) {
    case ReceiverControl::ReceiveButton: OnReceiveClicked(); break;
    case ReceiverControl::ByteCountButton: OnByteCountClicked(); break;
    case ReceiverControl::FileButton: OnChooseFileClicked(); break;
    case ReceiverControl::AboutButton: OpenAboutBox(); break;
    case ReceiverControl::VariantList:
        // Windows sends this for the user's choice, not for CB_SETCURSEL, so the selections made
        // in OnInitDialog do not come through here.
        if (notification == CBN_SELCHANGE)
            OnVariantChanged();
        break;
    case IDOK: EndDialog(Handle(), IDOK); break;
    case IDCANCEL:
        // Cleared before the dialog ends, because a reception may still be on the stack below this
        // handler.
        running = 0;
        EndDialog(Handle(), IDCANCEL);
        break;
    default: break;
    }
}

bool CReceiverDlg::OnSysCommand(WPARAM command)
{
    // Windows uses the low four bits of a system command itself, so they are masked off before
    // comparing: 0x0123 is compared as 0x0120. The About command must therefore have those bits at
    // zero.
    if ((command & 0xFFF0) != WindowCommand::About)
        return false;
    OpenAboutBox();
    return true;
}

void CReceiverDlg::OpenAboutBox()
{
    CAboutBox about;
    about.DoModal(Handle());
}

void CReceiverDlg::OnHelp()
{
    // During a reception the window's drains apply no dialog keys.
    if (receptionOnStack)
        return;
    MessageBoxW(Handle(), Wide(ReceiverText::HelpFailed).c_str(), ApplicationName().c_str(),
                MB_ICONWARNING | MB_OK);
}

// A click has three meanings here. With `running` set it only asks for the stop and returns,
// leaving the reception below on the stack to end. With `running` clear but the reception not yet
// returned, it is ignored. Otherwise it starts a reception, unless it comes too soon after the
// stop.
void CReceiverDlg::OnReceiveClicked()
{
    if (running) {
        running = 0;
        // The message's own time is kept, so slow dispatching does not stretch the gap. The later
        // comparison subtracts as unsigned, which holds when the counter wraps: a stop at 10000
        // and a click at 10300 are 300 apart, too close for a double-click time of 500.
        stopClickTime = GetMessageTime();
        return;
    }
    if (receptionOnStack)
        return;
    // The second click of a double-click on "Stopper" comes once the button
    // reads "Recevoir" again: a new reception then would empty the file just
    // received.
    if (stopClickTime && static_cast<DWORD>(GetMessageTime()) - *stopClickTime < GetDoubleClickTime())
        return;
    stopClickTime.reset();
    SetItemText(ReceiverControl::ReceiveButton, ReceiverText::Stop);
    ShowOutcome({});
    running = 1;
    SetSettingControlsEnabled(false);
    // Set before the first drain: a Stop and a new click handled there must
    // not run a reception of their own ahead of this one.
    receptionOnStack = true;
    DrainMessages();
    // Taken once, after the drain, as a copy of its own: later changes to the controls do not
    // reach the reception that has begun.
    const ReceptionSettings settings = Settings();
    destinationPath = settings.destinationPath;
    RunReception(*this, settings);
    receptionOnStack = false;
    display->Flush();
}

void CReceiverDlg::ResetControls()
{
    SetItemText(ReceiverControl::ReceiveButton, ReceiverText::Receive);
    running = 0;
    SetSettingControlsEnabled(true);
    // Flushed before the bar is set to zero, since that message goes straight to the control and
    // not through `display`.
    display->Flush();
    SendDlgItemMessageW(Handle(), ReceiverControl::Progress, PBM_SETPOS, 0, 0);
    // A count announced by the sender belongs to that transfer alone; one the user entered stays
    // on the button for the next.
    if (CountFollows())
        SetItemText(ReceiverControl::ByteCountButton, ReceiverText::UnknownSize);
    // A click on the receive button handled in this drain starts nothing while the reception is
    // still on the stack, even though `running` is already 0.
    DrainMessages();
    link.Close();
}

void CReceiverDlg::SetSettingControlsEnabled(bool enabled)
{
    for (int control : SettingControls) {
        // A release with a fixed speed keeps its speed list disabled even when the other controls
        // are enabled again: enabled is true, but !fixedSpeed is false.
        const bool fixedSpeed = control == ReceiverControl::SpeedList && FramingOf(CurrentVariant()).fixedSpeed != 0;
        EnableWindow(Item(control), enabled && !fixedSpeed);
    }
}

void CReceiverDlg::OnByteCountClicked()
{
    // Where the count follows from the sender there is nothing to ask.
    if (CountFollows())
        return;
    // The dialog's `value` may hold a number it refused, so it is copied only on IDOK: after a
    // refusal and then Cancel, a `byteCount` of 1000 is still 1000.
    if (byteCountDlg.DoModal(Handle()) == IDOK)
        byteCount = byteCountDlg.value;
    ShowByteCount();
}

void CReceiverDlg::ShowByteCount()
{
    SetItemText(ReceiverControl::ByteCountButton, std::to_string(byteCount) + ReceiverText::ByteCountSuffix);
}

void CReceiverDlg::OnChooseFileClicked()
{
    // Filled with nulls, so the chooser reads an empty initial name and proposes no file.
    std::wstring path(MAX_PATH * 4, L'\0');
    OPENFILENAMEW chooser{};
    chooser.lStructSize = sizeof chooser;
    chooser.hwndOwner = Handle();
    chooser.lpstrFilter = AllFilesFilter;
    chooser.lpstrFile = path.data();
    chooser.nMaxFile = static_cast<DWORD>(path.size());
    // OFN_NOCHANGEDIR keeps the working directory, so a relative path typed in the field does not
    // change its meaning after browsing.
    chooser.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
    // Unlike a cancelled chooser, a typed path must survive a change of mind.
    if (!GetSaveFileNameW(&chooser))
        return;
    // Cuts the 1040-character buffer at the first null; otherwise the padding would become part of
    // the path.
    path.resize(wcslen(path.c_str()));
    destinationPath = Utf8(path);
    SetItemText(ReceiverControl::PathField, destinationPath);
}

void CReceiverDlg::OnVariantChanged()
{
    const ProtocolVariant variant = CurrentVariant();
    if (FramingOf(variant).countFollows)
        SetItemText(ReceiverControl::ByteCountButton, ReceiverText::UnknownSize);
    else
        ShowByteCount();
    // Each change of release replaces the chosen speed by that release's default, and the list is
    // then locked if the speed is fixed.
    SelectValue(ReceiverControl::SpeedList, DefaultLineSpeed(variant));
    EnableWindow(Item(ReceiverControl::SpeedList), FramingOf(variant).fixedSpeed == 0);
}

ProtocolVariant CReceiverDlg::CurrentVariant() const
{
    // Undoes the cast made in ItemValue, so it holds only while a release is selected.
    return static_cast<ProtocolVariant>(SelectedValue(ReceiverControl::VariantList));
}

bool CReceiverDlg::CountFollows() const
{
    return FramingOf(CurrentVariant()).countFollows;
}

// Needs a selected item: without one the result is CB_ERR, -1, and not a value of the list.
LPARAM CReceiverDlg::SelectedValue(int list) const
{
    const LRESULT selection = SendDlgItemMessageW(Handle(), list, CB_GETCURSEL, 0, 0);
    return SendDlgItemMessageW(Handle(), list, CB_GETITEMDATA, static_cast<WPARAM>(selection), 0);
}

// Searches the item data, so sorting does not matter. Without a match the selection stays as it
// was; among equal values the last one wins.
void CReceiverDlg::SelectValue(int list, LPARAM value)
{
    const LRESULT count = SendDlgItemMessageW(Handle(), list, CB_GETCOUNT, 0, 0);
    for (LRESULT item = 0; item < count; ++item)
        if (SendDlgItemMessageW(Handle(), list, CB_GETITEMDATA, static_cast<WPARAM>(item), 0) == value)
            SendDlgItemMessageW(Handle(), list, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
}

void CReceiverDlg::SelectText(int list, const std::string& text)
{
    const std::wstring wide = Wide(text);
    // Starting from -1 searches the whole list for the full text, regardless of case. If it is not
    // found, the -1 that comes back clears the selection below.
    const LRESULT item = SendDlgItemMessageW(Handle(), list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                             reinterpret_cast<LPARAM>(wide.c_str()));
    SendDlgItemMessageW(Handle(), list, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
}

ReceptionSettings CReceiverDlg::Settings() const
{
    ReceptionSettings settings;
    settings.variant = CurrentVariant();
    const HWND portList = Item(ReceiverControl::PortList);
    const LRESULT port = SendMessageW(portList, CB_GETCURSEL, 0, 0);
    // The length leaves out the closing null that CB_GETLBTEXT writes, hence the one more: COM3
    // needs 5 characters, and the resize to the returned 4 drops the null again.
    std::wstring portName(static_cast<size_t>(SendMessageW(portList, CB_GETLBTEXTLEN, port, 0)) + 1, L'\0');
    portName.resize(static_cast<size_t>(
        SendMessageW(portList, CB_GETLBTEXT, port, reinterpret_cast<LPARAM>(portName.data()))));
    settings.portName = Utf8(portName);
    settings.lineSpeed = static_cast<uint32_t>(SelectedValue(ReceiverControl::SpeedList));
    settings.lineInterface = static_cast<LineInterface>(SelectedValue(ReceiverControl::InterfaceList));
    // Comes from the member and not from the button, whose text may say that the size is unknown
    // or carries a suffix.
    settings.byteCount = byteCount;
    // Read from the field, so that a path typed by hand counts as much as a chosen one.
    settings.destinationPath = ItemText(ReceiverControl::PathField);
    return settings;
}

void CReceiverDlg::ShowPhaseText(const std::string& text)
{
    display->ShowPhase(text);
}

// Keeps the panel, its tooltip and its accessible description in step; changing one of them
// elsewhere would let them tell different outcomes.
void CReceiverDlg::ShowOutcome(const std::string& outcome)
{
    outcomeText = Wide(outcome);
    statusPanel->SetOutcome(outcomeText);
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = Handle();
    tool.uId = StatusTool;
    tool.lpszText = outcomeText.data();
    SendMessageW(tooltip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    DescribeStatus(Handle(), outcome);
}

void CReceiverDlg::PortOpening()
{
    ShowOutcome({});
    display->SetRange(100);
    display->SetPosition(0);
    ShowPhaseText(ReceptionText::OpeningPort);
}

void CReceiverDlg::SenderAwaited(const ReleaseFraming& release)
{
    ShowPhaseText(release.waitingText);
}

void CReceiverDlg::CountAwaited()
{
    ShowPhaseText(ReceptionText::ReceivingSize);
}

void CReceiverDlg::CountReceived(uint32_t count)
{
    SetItemText(ReceiverControl::ByteCountButton, ReceptionText::ReceivedCount(count));
}

void CReceiverDlg::DataAwaited(uint32_t count)
{
    // From here the bar's scale is the expected count, against which ProgressStep sets the
    // sequence: 2500 of 5000 stands half way.
    display->SetRange(count);
    display->SetPosition(0);
    ShowPhaseText(ReceptionText::ReceivingData);
}

void CReceiverDlg::ProgressStep(uint64_t sequence, uint32_t count)
{
    display->SetPosition(static_cast<uint32_t>(sequence));
    display->SetText(ReceptionText::Progress(sequence, count));
}

// Everything is shown and the task-bar button flashed before the file error, whose modal box holds
// this method until the user answers. An empty status leaves the last phase text standing.
void CReceiverDlg::Ended(const ReceptionResult& result)
{
    const EndingWords words = EndingWords::Of(result);
    ShowOutcome(words.outcome);
    if (!words.status.empty())
        ShowPhaseText(words.status);
    FlashIfInBackground();
    if (!words.fileError.empty())
        ShowFileError(words.fileError);
}

void CReceiverDlg::FlashIfInBackground()
{
    FLASHWINFO flash{};
    flash.cbSize = sizeof flash;
    flash.hwnd = Handle();
    // FLASHW_TIMERNOFG flashes until the window comes to the foreground, so no test for the
    // background is needed here.
    flash.dwFlags = FLASHW_TRAY | FLASHW_TIMERNOFG;
    FlashWindowEx(&flash);
}

void CReceiverDlg::ShowFileError(const std::string& message)
{
    MessageBoxW(Handle(), Wide(message).c_str(), ApplicationName().c_str(), MB_ICONSTOP | MB_OK);
}

// Handles what is queued for any window of this thread and returns without waiting. Handlers run
// inside this call, so the caller must expect `running` and other members to have changed when it
// returns.
void CReceiverDlg::DrainMessages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        // A quit request belongs to the outermost loop.
        if (message.message == WM_QUIT) {
            // Posted again, and the loop left at once: another PeekMessageW would only take the
            // request out again.
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// Sleeps, using no processor, until a window message comes or the line has
// news (bytes, or the line gone).
void CReceiverDlg::WaitForInputOrEvent()
{
    const HANDLE line = link.Arrival();
    // Without a line handle the count is 0, so the wait ignores the array and only messages end
    // it.
    const DWORD lines = line != INVALID_HANDLE_VALUE ? 1 : 0;
    // MWMO_INPUTAVAILABLE also counts input already seen but still in the queue; without it the
    // wait could sleep with a message pending.
    MsgWaitForMultipleObjectsEx(lines, &line, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}
