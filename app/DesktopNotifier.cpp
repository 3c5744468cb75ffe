#include "DesktopNotifier.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>
#include <thread>

namespace {

constexpr const char* Service = "org.freedesktop.Notifications";
constexpr const char* Path = "/org/freedesktop/Notifications";
constexpr const char* Interface = "org.freedesktop.Notifications";
// Long enough to be seen on coming back to the desk; the window's own
// attention request stays until the window is activated.
constexpr int ExpiryMs = 15000;
// A service that takes longer than this to answer (or to be started) is
// not waited for; the notice would come too late to mean anything.
constexpr int AnswerTimeoutMs = 10000;

QDBusMessage Call(const char* method)
{
    return QDBusMessage::createMethodCall(Service, Path, Interface, method);
}

} // namespace

void DesktopNotifier::Show(const EndingNoticeText& notice)
{
    switch (bus) {
    case Bus::Connected:
        AskCapabilities(notice);
        return;
    case Bus::Absent:
        return;
    case Bus::Unknown:
        ConnectInBackground();
        [[fallthrough]];
    case Bus::Connecting:
        waiting.append(notice);
        return;
    }
}

// Reaching the bus the first time waits for the bus daemon's answer, for
// ever if it is stopped, so a thread of its own does it. Once reached, the
// connection is Qt's shared one, and every call on it is asynchronous. A
// daemon that never answers keeps that thread, and Qt's own, waiting.
void DesktopNotifier::ConnectInBackground()
{
    bus = Bus::Connecting;
    std::thread([notifier = QPointer<DesktopNotifier>(this)] {
        const bool connected = QDBusConnection::sessionBus().isConnected();
        if (QCoreApplication* application = QCoreApplication::instance())
            QMetaObject::invokeMethod(application, [notifier, connected] {
                if (notifier)
                    notifier->BusReached(connected);
            }, Qt::QueuedConnection);
    }).detach();
}

void DesktopNotifier::BusReached(bool connected)
{
    bus = connected ? Bus::Connected : Bus::Absent;
    for (const EndingNoticeText& notice : std::exchange(waiting, {}))
        Show(notice);
}

void DesktopNotifier::AskCapabilities(const EndingNoticeText& notice)
{
    // A service that reads markup in the body would take a "<" or "&" of a
    // file name as the start of a tag, so it is told by its capabilities
    // whether to escape them.
    QDBusConnection connection = QDBusConnection::sessionBus();
    auto* answer = new QDBusPendingCallWatcher(connection.asyncCall(Call("GetCapabilities"), AnswerTimeoutMs), this);
    connect(answer, &QDBusPendingCallWatcher::finished, this, [this, notice](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        const QDBusPendingReply<QStringList> capabilities = *call;
        if (capabilities.isError())
            return;
        Send(notice, capabilities.value().contains("body-markup"));
    });
}

void DesktopNotifier::Send(const EndingNoticeText& notice, bool bodyMarkup)
{
    QDBusMessage notify = Call("Notify");
    notify << notice.appName << uint(0) << notice.icon << notice.summary
           << (bodyMarkup ? notice.body.toHtmlEscaped() : notice.body) << QStringList()
           << QVariantMap{{"desktop-entry", notice.desktopEntry}} << ExpiryMs;
    // The new notice's id, in the answer, serves nothing here.
    QDBusConnection::sessionBus().send(notify);
}
