/*
 * Drives the real window as a test's user and sender would. Status and progress texts join one
 * ordered list, and each is then passed to the test's callback. Arming a sender only stores its
 * line and plan; the first waiting status starts it, so arm it before clicking Receive.
 */
#include "ObservedReceiver.h"

#include "ReceptionStatus.h"
#include "ReceptionTexts.h"
#include "PtyPair.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

namespace {

const int SettingControls[] = {ByteCountButton, PathField, FileButton, SpeedList,
                               PortList, VariantList, InterfaceList, AboutButton};

} // namespace

void ObservedReceiver::SetStatusText(const std::string& text)
{
    statuses.push_back(text);
    CReceiverDlg::SetStatusText(text);
    if (pendingLine && IsWaitingForSender(text)) {
        sender = std::make_unique<LineSender>(*pendingLine);
        sender->Start(std::move(pendingPlan));
        // Disarms the sender: a later waiting status would otherwise replace it and start on a
        // plan already moved from.
        pendingLine = nullptr;
    }
    if (onStatus)
        onStatus(text);
}

void ObservedReceiver::ProgressStep(uint64_t sequence, uint32_t count)
{
    CReceiverDlg::ProgressStep(sequence, count);
    const std::string text = ReceptionText::Progress(sequence, count);
    statuses.push_back(text);
    if (onStatus)
        onStatus(text);
}

void ObservedReceiver::SendWhenWaiting(PtyPair& line, std::vector<unsigned char> bytes)
{
    SendingPlan plan;
    plan.bytes = std::move(bytes);
    SendWhenWaiting(line, std::move(plan));
}

void ObservedReceiver::SendWhenWaiting(PtyPair& line, SendingPlan plan)
{
    // The sender of an earlier reception gives up before its line goes.
    sender.reset();
    pendingLine = &line;
    pendingPlan = std::move(plan);
}

std::string ObservedReceiver::ReceiveInto(const std::string& destination)
{
    Item<QLineEdit>(PathField)->setText(QString::fromStdString(destination));
    Item<QPushButton>(ReceiveButton)->click();
    // The list is not cleared between receptions, so a click that shows no status returns the
    // previous one.
    return statuses.empty() ? std::string() : statuses.back();
}

bool ObservedReceiver::SettingsEnabled(bool speedToo) const
{
    return std::all_of(std::begin(SettingControls), std::end(SettingControls), [&](int id) {
        // Without `speedToo` the speed list passes in either state.
        return (id == SpeedList && !speedToo) || GetDlgItem(id)->isEnabled();
    });
}

bool ObservedReceiver::SettingsDisabled() const
{
    // Not the opposite of SettingsEnabled: with one control of the eight enabled, both return
    // false.
    return std::none_of(std::begin(SettingControls), std::end(SettingControls),
                        [&](int id) { return GetDlgItem(id)->isEnabled(); });
}

void Soon(std::function<void()> action, int milliseconds)
{
    // With qApp as context, the action is dropped if the application is destroyed first.
    QTimer::singleShot(milliseconds, qApp, std::move(action));
}
