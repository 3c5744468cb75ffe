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
        return (id == SpeedList && !speedToo) || GetDlgItem(id)->isEnabled();
    });
}

bool ObservedReceiver::SettingsDisabled() const
{
    return std::none_of(std::begin(SettingControls), std::end(SettingControls),
                        [&](int id) { return GetDlgItem(id)->isEnabled(); });
}

std::vector<unsigned char> Framed18(const std::vector<unsigned char>& data)
{
    const uint32_t n = static_cast<uint32_t>(data.size());
    std::vector<unsigned char> bytes(5 + data.size());
    bytes[0] = 0x42;
    for (int i = 0; i < 4; ++i)
        bytes[1 + i] = static_cast<unsigned char>(n >> (8 * i));
    std::copy(data.begin(), data.end(), bytes.begin() + 5);
    return bytes;
}

void Soon(std::function<void()> action, int milliseconds)
{
    QTimer::singleShot(milliseconds, qApp, std::move(action));
}
