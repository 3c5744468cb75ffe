#include "DesktopNotifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>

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
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // A service that reads markup in the body would take a "<" or "&" of a
    // file name as the start of a tag, so it is told by its capabilities
    // whether to escape them.
    auto* answer = new QDBusPendingCallWatcher(bus.asyncCall(Call("GetCapabilities"), AnswerTimeoutMs), this);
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
