#pragma once

#include "CByteCountDlg.h"
#include "ModalDialog.h"
#include "PacedDisplay.h"
#include "ReceptionHost.h"
#include "ReceptionSettings.h"
#include "SerialLink.h"
#include "StatusPanel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The program's window: the user sets up a reception here, starts and stops
// it, and watches its status and progress. It is also the reception's host:
// the reception runs inside the Receive click's handler and keeps the
// window alive through DrainMessages, as the receiver always has.
class CReceiverDlg : public ModalDialog, public ReceptionHost {
public:
    CReceiverDlg();

    // ReceptionHost
    void PortOpening() override;
    void SenderAwaited(const ReleaseFraming& release) override;
    void CountAwaited() override;
    void CountReceived(uint32_t count) override;
    void DataAwaited(uint32_t count) override;
    void ProgressStep(uint64_t sequence, uint32_t count) override;
    void Ended(const ReceptionResult& result) override;
    void DrainMessages() override;
    void WaitForInputOrEvent() override;
    bool Running() const override { return running != 0; }
    void ResetControls() override;
    CSerialLink& Link() override { return link; }

protected:
    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnInitDialog();
    void AddAboutEntry();
    void FillLists();
    void OnCommand(int id, int notification);
    void OnReceiveClicked();
    void OnByteCountClicked();
    void OnChooseFileClicked();
    void OnVariantChanged();
    bool OnSysCommand(WPARAM command);
    void OpenAboutBox();
    void OnHelp();

    ProtocolVariant CurrentVariant() const;
    bool CountFollows() const;
    // The value the selected item of `list` carries.
    LPARAM SelectedValue(int list) const;
    void SelectValue(int list, LPARAM value);
    void SelectText(int list, const std::string& text);
    void SetSettingControlsEnabled(bool enabled);
    void ShowByteCount();
    ReceptionSettings Settings() const;
    void ShowPhaseText(const std::string& text);
    // What the last reception left, under the status and in its tooltip,
    // until the next reception starts. Empty clears it.
    void ShowOutcome(const std::string& outcome);
    void MakeTooltip();
    void ShowFileError(const std::string& message);
    // Tells a user looking at another window that the reception has ended.
    void FlashIfInBackground();

    CByteCountDlg byteCountDlg;
    CSerialLink link;
    int32_t byteCount = 0;
    std::string destinationPath;
    int running = 0;
    // True while RunReception is on the call stack: its drains run handlers,
    // and a click there must never start a second reception on the one link.
    bool receptionOnStack = false;
    // When the Stop click that ended the last reception came, if it did.
    std::optional<DWORD> stopClickTime;
    std::unique_ptr<PacedDisplay> display;
    std::unique_ptr<StatusPanel> statusPanel;
    HWND tooltip = nullptr;
    std::wstring outcomeText;
};
