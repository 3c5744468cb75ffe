#pragma once

#include "EndingNoticeText.h"

#include <QObject>

// Shows a notice through the desktop's notification service
// (org.freedesktop.Notifications on the session bus). It never waits for
// the service: a slow or stopped one cannot hold up the window, and where no
// bus or no service runs, nothing happens and nothing is said.
class DesktopNotifier : public QObject {
public:
    void Show(const EndingNoticeText& notice);

private:
    void Send(const EndingNoticeText& notice, bool bodyMarkup);
};
