#pragma once

#include "CReceiverDlg.h"
#include "ControlIds.h"
#include "LineSender.h"
#include "PtyPair.h"
#include "TempFolder.h"
#include "ReceiverDlgSeam.h"
#include "TestFramer.h"

#include <QLabel>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Every window test addresses the controls by these names.
using namespace ReceiverControl;

// The real receiver window, with every status text it shows kept in order,
// and a sender that starts once the window waits for it.
class ObservedReceiver : public CReceiverDlg {
public:
    std::vector<std::string> statuses;
    std::function<void(const std::string&)> onStatus;

    void SetStatusText(const std::string& text) override;
    // Each count's text is kept too, as the window shows it when it paints.
    void ProgressStep(uint64_t sequence, uint32_t count) override;

    // Bytes sent before the port is opened would meet a terminal still in
    // cooked mode, so the sender starts at the "Attente..." status.
    void SendWhenWaiting(PtyPair& line, std::vector<unsigned char> bytes);
    void SendWhenWaiting(PtyPair& line, SendingPlan plan);

    // Types `destination` into the path field and clicks Receive; returns,
    // once the reception has ended, the status it ended with.
    std::string ReceiveInto(const std::string& destination);

    template <typename Widget = QWidget>
    Widget* Item(int id) const { return qobject_cast<Widget*>(GetDlgItem(id)); }
    QString StatusText() const { return Item<QLabel>(Status)->text(); }
    QString OutcomeText() const { return Item<QLabel>(Outcome)->text(); }
    // Every setting control enabled (the speed list left out unless asked).
    bool SettingsEnabled(bool speedToo = true) const;
    bool SettingsDisabled() const;

private:
    PtyPair* pendingLine = nullptr;
    SendingPlan pendingPlan;
    std::unique_ptr<LineSender> sender;
};

// A window test's surroundings: the window's COM2 on a fresh line, and a
// fresh folder for the destination.
struct WindowRig {
    WindowRig() { portMap.Point("COM2", line.SlavePath()); }
    std::string Destination() const { return folder.Path("received.bin"); }

    PtyPair line;
    TempPortMap portMap;
    TempFolder folder;
};

// Runs `action` when the event loop next turns, i.e. inside the window's
// drains while a reception runs.
void Soon(std::function<void()> action, int milliseconds = 0);
