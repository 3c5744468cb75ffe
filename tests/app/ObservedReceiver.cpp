/*
 * Status texts drive the instrumented dialog: SetStatusText records each one, lets the real dialog
 * show it, then may start a prepared sender and call the test's hook. SendWhenWaiting just stores
 * the line and bytes, so it has to come before the reception whose "Attente" text starts the
 * sending.
 */
#include "ObservedReceiver.h"

#include <QApplication>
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
    if (pendingLine && text.rfind("Attente", 0) == 0) {
        sender = std::make_unique<LineSender>(*pendingLine);
        sender->Start(std::move(pendingBytes));
        // Cleared so that a later waiting text does not start a second sender with the moved-from
        // bytes.
        pendingLine = nullptr;
    }
    if (onStatus)
        onStatus(text);
}

void ObservedReceiver::SendWhenWaiting(PtyPair& line, std::vector<unsigned char> bytes)
{
    pendingLine = &line;
    pendingBytes = std::move(bytes);
}

bool ObservedReceiver::SettingsEnabled(bool speedToo) const
{
    return std::all_of(std::begin(SettingControls), std::end(SettingControls), [&](int id) {
        // With `speedToo` false the speed list passes in either state.
        return (id == SpeedList && !speedToo) || GetDlgItem(id)->isEnabled();
    });
}

bool ObservedReceiver::SettingsDisabled() const
{
    return std::none_of(std::begin(SettingControls), std::end(SettingControls),
                        [&](int id) { return GetDlgItem(id)->isEnabled(); });
}

void Soon(std::function<void()> action, int milliseconds)
{
    QTimer::singleShot(milliseconds, qApp, std::move(action));
}
