#pragma once

#include "EndingNoticeText.h"

#include <QList>
#include <QObject>

// Shows a notice through the desktop's notification service
// (org.freedesktop.Notifications on the session bus). It never waits for
// the bus or the service: a slow or stopped one cannot hold up the window,
// and where no bus or no service runs, nothing happens and nothing is said.
class DesktopNotifier : public QObject {
public:
    void Show(const EndingNoticeText& notice);

private:
    enum class Bus { Unknown, Connecting, Connected, Absent };

    void ConnectInBackground();
    void BusReached(bool connected);
    void AskCapabilities(const EndingNoticeText& notice);
    void Send(const EndingNoticeText& notice, bool bodyMarkup);

    Bus bus = Bus::Unknown;
    // Notices that came while the bus was being reached.
    QList<EndingNoticeText> waiting;
};
