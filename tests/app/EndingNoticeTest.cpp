#include "ObservedReceiver.h"
#include "TestBytes.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QWindow>
#include <QtTest>
#include <csignal>
#include <functional>
#include <memory>

// The cases that need a notification server and a window manager run
// under ending-notice-test.sh, which starts them on a session bus of its
// own; endingWithoutANotificationService runs there on a bus without one,
// and with no bus at all.
namespace {

constexpr int WaitMs = 30000;
const char* const NotificationService = "org.freedesktop.Notifications";

// One call to the notification service, as dbus-monitor printed it: the
// method and its string arguments in order (for Notify: the application
// name, the icon, the summary, the body, then the hints' keys and values),
// and its numbers.
struct SeenCall {
    QString member;
    QStringList strings;
    QStringList numbers;
};

// dbus-monitor watching every call to the notification service on the
// session bus, the way a developer would watch it.
class NotificationMonitor {
public:
    NotificationMonitor()
    {
        monitor.start("dbus-monitor", {"--session", "type='method_call',interface='org.freedesktop.Notifications'"});
    }
    ~NotificationMonitor()
    {
        monitor.kill();
        monitor.waitForFinished();
    }

    bool Started() { return monitor.waitForStarted(); }
    // It becomes a monitor by giving up its name; every call from then on
    // is seen.
    bool Watching() { return Output().contains("member=NameLost"); }

    QList<SeenCall> Calls(const QString& member)
    {
        QList<SeenCall> calls;
        static const QRegularExpression header("^method call .* member=(\\w+)$");
        static const QRegularExpression text("^\\s+(?:variant\\s+)?string \"(.*)\"$");
        static const QRegularExpression number("^\\s+u?int32 (-?\\d+)$");
        for (const QString& line : Output().split('\n')) {
            if (const auto match = header.match(line); match.hasMatch())
                calls.append({match.captured(1), {}, {}});
            else if (calls.isEmpty())
                continue;
            else if (const auto match = text.match(line); match.hasMatch())
                calls.last().strings.append(match.captured(1));
            else if (const auto match = number.match(line); match.hasMatch())
                calls.last().numbers.append(match.captured(1));
        }
        calls.removeIf([&](const SeenCall& call) { return call.member != member; });
        return calls;
    }

private:
    const QString& Output()
    {
        output += QString::fromUtf8(monitor.readAllStandardOutput());
        return output;
    }

    QProcess monitor;
    QString output;
};

// The server's own answer on whether a body is read as markup.
bool ServerReadsMarkup()
{
    const QDBusReply<QStringList> capabilities = QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
        NotificationService, "/org/freedesktop/Notifications", NotificationService, "GetCapabilities"));
    return capabilities.isValid() && capabilities.value().contains("body-markup");
}

// What the desktop's window manager says of the window's state, as a
// taskbar reads it.
QString WindowManagerState(const QWidget& window)
{
    QProcess xprop;
    xprop.start("xprop", {"-id", QString::number(window.windowHandle()->winId()), "_NET_WM_STATE"});
    xprop.waitForFinished();
    return QString::fromUtf8(xprop.readAllStandardOutput());
}

// Another window, in front and active: the user is looking elsewhere.
class ElsewhereWindow : public QWidget {
public:
    // Shows `receiver` (if it is not yet), then this window over it.
    explicit ElsewhereWindow(QWidget& receiver)
    {
        receiver.show();
        setWindowTitle("elsewhere");
        resize(300, 200);
        show();
        activateWindow();
    }
};

// Keeps a process stopped while it lives, and lets it go on on every way out.
class StoppedProcess {
public:
    explicit StoppedProcess(pid_t pid) : pid(pid) { kill(pid, SIGSTOP); }
    ~StoppedProcess() { kill(pid, SIGCONT); }

private:
    pid_t pid;
};

} // namespace

#define WATCH_NOTIFICATIONS(monitor)                                                                        \
    NotificationMonitor monitor;                                                                           \
    QVERIFY2(monitor.Started(), "dbus-monitor did not start: run tools/install-build-deps.sh");          \
    QTRY_VERIFY_WITH_TIMEOUT(monitor.Watching(), WaitMs)

class EndingNoticeTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<WindowRig> rig;

private slots:
    void init()
    {
        rig = std::make_unique<WindowRig>();
        QTest::failOnWarning(QRegularExpression(".*"));
    }

    void cleanup() { rig.reset(); }

    // Each ending, with the window behind another one: a notification saying
    // the file, the bytes and how it ended in the outcome line's words, and
    // the window asks the window manager for attention.
    void endingsAreNotified()
    {
        const struct {
            const char* name;
            std::function<void(ObservedReceiver&, WindowRig&)> setUp;
            QString summary;
            QString body;
        } cases[] = {
            {"complete",
             [](ObservedReceiver& receiver, WindowRig& rig) {
                 receiver.SendWhenWaiting(rig.line, Framed18(PatternBytes(10000)));
             },
             "Reception terminee : received.bin", "10000 octets recus, fichier complet"},
            {"line lost mid-file",
             [](ObservedReceiver& receiver, WindowRig& rig) {
                 SendingPlan plan;
                 plan.bytes = Framed18(PatternBytes(10000));
                 plan.stopAfter = 3005;
                 receiver.SendWhenWaiting(rig.line, std::move(plan));
                 receiver.onStatus = [&rig](const std::string& text) {
                     if (text == "Reception: 2048/10000 Octets Recus")
                         Soon([&rig] { rig.line.HangUp(); }, 20);
                 };
             },
             "Erreur de reception : received.bin", " sur 10000 recus : fichier incomplet. "},
            {"stopped before the sender",
             [](ObservedReceiver& receiver, WindowRig&) {
                 receiver.onStatus = [&receiver](const std::string& text) {
                     if (text == "Attente de la communication... (Version 1.8)")
                         Soon([&receiver] { receiver.Item<QPushButton>(ReceiveButton)->click(); }, 20);
                 };
             },
             "Reception arretee : received.bin", "Aucun octet recu : fichier vide"},
            {"port missing, its path with markup characters",
             [](ObservedReceiver&, WindowRig& rig) { rig.portMap.Point("COM2", rig.folder.Path("a&b<c>")); },
             "Erreur d'ouverture du port de communication", "a&b<c>"},
        };
        const bool markup = ServerReadsMarkup();
        for (const auto& c : cases) {
            // A line of its own: the last case's may have hung up.
            rig.reset();
            rig = std::make_unique<WindowRig>();
            WATCH_NOTIFICATIONS(monitor);
            ObservedReceiver receiver;
            ElsewhereWindow elsewhere(receiver);
            QTRY_VERIFY2_WITH_TIMEOUT(elsewhere.isActiveWindow(), c.name, WaitMs);
            c.setUp(receiver, *rig);
            receiver.ReceiveInto(rig->Destination());

            QTRY_VERIFY2_WITH_TIMEOUT(monitor.Calls("Notify").size() == 1, c.name, WaitMs);
            const SeenCall notify = monitor.Calls("Notify").first();
            const QString outcome = receiver.OutcomeText();
            QVERIFY2(outcome.contains(c.body), qPrintable(c.name + (": " + outcome)));
            const QStringList expected{"Tavinel Receiver", "org.tavinel.receiver", c.summary,
                                       markup ? outcome.toHtmlEscaped() : outcome, "desktop-entry",
                                       "org.tavinel.receiver"};
            QVERIFY2(notify.strings == expected, qPrintable(c.name + (": " + notify.strings.join(" | "))));
            // No notice to replace; shown for a while, then gone.
            QVERIFY2((notify.numbers == QStringList{"0", "15000"}), c.name);
            QTRY_VERIFY2_WITH_TIMEOUT(WindowManagerState(receiver).contains("_NET_WM_STATE_DEMANDS_ATTENTION"),
                                      c.name, WaitMs);
        }
    }

    // Neither a notice nor a request for attention while the window is not
    // shown (closed during the reception) or while the user is at it; the
    // same window behind another one then gives both.
    void nothingWhileTheWindowIsActive()
    {
        WATCH_NOTIFICATIONS(monitor);
        ObservedReceiver receiver;
        QCOMPARE(receiver.ReceiveInto(rig->folder.Path("missing/hidden.bin")), "Erreur de creation du fichier");
        receiver.show();
        receiver.activateWindow();
        QTRY_VERIFY_WITH_TIMEOUT(receiver.isActiveWindow(), WaitMs);
        QCOMPARE(receiver.ReceiveInto(rig->folder.Path("missing/first.bin")), "Erreur de creation du fichier");

        ElsewhereWindow elsewhere(receiver);
        QTRY_VERIFY_WITH_TIMEOUT(elsewhere.isActiveWindow(), WaitMs);
        QVERIFY(!WindowManagerState(receiver).contains("_NET_WM_STATE_DEMANDS_ATTENTION"));
        QCOMPARE(receiver.ReceiveInto(rig->folder.Path("missing/second.bin")), "Erreur de creation du fichier");

        // Calls reach the bus in the order they are made: one made at an
        // earlier ending would come before the last one's.
        QTRY_VERIFY_WITH_TIMEOUT(!monitor.Calls("Notify").isEmpty(), WaitMs);
        QCOMPARE(monitor.Calls("GetCapabilities").size(), 1);
        QCOMPARE(monitor.Calls("Notify").size(), 1);
        QCOMPARE(monitor.Calls("Notify").first().strings.value(2), "Erreur de creation du fichier : second.bin");
        QTRY_VERIFY_WITH_TIMEOUT(WindowManagerState(receiver).contains("_NET_WM_STATE_DEMANDS_ATTENTION"),
                                 WaitMs);
    }

    // A notification server that does not answer (here, stopped) holds up
    // nothing: the ending is shown and the window goes on; the notice goes
    // out once the server answers. A window that waited for the answer would
    // give up on it and never send the notice.
    void aServerThatDoesNotAnswerHoldsNothingUp()
    {
        const pid_t server = static_cast<pid_t>(
            QDBusConnection::sessionBus().interface()->servicePid(NotificationService).value());
        QVERIFY2(server > 0, "no notification server on the session bus");
        WATCH_NOTIFICATIONS(monitor);
        ObservedReceiver receiver;
        ElsewhereWindow elsewhere(receiver);
        QTRY_VERIFY_WITH_TIMEOUT(elsewhere.isActiveWindow(), WaitMs);
        rig->portMap.Point("COM2", rig->folder.Path("absent-port"));
        {
            const StoppedProcess stopped(server);
            QCOMPARE(receiver.ReceiveInto(rig->Destination()), "Erreur d'ouverture du port de communication");
            QVERIFY(!receiver.OutcomeText().isEmpty());
            QVERIFY(receiver.SettingsEnabled());
            QTRY_COMPARE_WITH_TIMEOUT(monitor.Calls("GetCapabilities").size(), 1, WaitMs);
            QVERIFY(monitor.Calls("Notify").isEmpty());
        }
        QTRY_COMPARE_WITH_TIMEOUT(monitor.Calls("Notify").size(), 1, WaitMs);
    }

    // A session bus whose daemon does not answer (here, stopped) before the
    // program first reaches it holds nothing up either: the ending is shown
    // and the window goes on; the call goes out once the daemon answers.
    // The script starts that bus and names its daemon.
    void aBusThatDoesNotAnswerHoldsNothingUp()
    {
        const pid_t daemon = qEnvironmentVariableIntValue("TAVINEL_TEST_BUS_PID");
        QVERIFY2(daemon > 0, "TAVINEL_TEST_BUS_PID names no bus daemon: run it through ending-notice-test.sh");
        WATCH_NOTIFICATIONS(monitor);
        ObservedReceiver receiver;
        ElsewhereWindow elsewhere(receiver);
        QTRY_VERIFY_WITH_TIMEOUT(elsewhere.isActiveWindow(), WaitMs);
        receiver.SendWhenWaiting(rig->line, Framed18(PatternBytes(3000)));
        {
            const StoppedProcess stopped(daemon);
            QCOMPARE(receiver.ReceiveInto(rig->Destination()), "Termine");
            QCOMPARE(receiver.OutcomeText(), "3000 octets recus, fichier complet");
            QVERIFY(receiver.SettingsEnabled());
        }
        QTRY_COMPARE_WITH_TIMEOUT(monitor.Calls("GetCapabilities").size(), 1, WaitMs);
    }

    // With no notification service on the bus, or no bus at all: the
    // endings show as ever, nothing is said (any warning fails the test; the
    // script also wants standard error empty, so these endings are ones
    // that log no reason) and nothing waits.
    void endingWithoutANotificationService()
    {
        ObservedReceiver receiver;
        ElsewhereWindow elsewhere(receiver);
        QTRY_VERIFY_WITH_TIMEOUT(elsewhere.isActiveWindow(), WaitMs);
        receiver.SendWhenWaiting(rig->line, Framed18(PatternBytes(3000)));
        QCOMPARE(receiver.ReceiveInto(rig->Destination()), "Termine");
        QCOMPARE(receiver.OutcomeText(), "3000 octets recus, fichier complet");
        receiver.onStatus = [&receiver](const std::string& text) {
            if (text == "Attente de la communication... (Version 1.8)")
                Soon([&receiver] { receiver.Item<QPushButton>(ReceiveButton)->click(); }, 20);
        };
        QCOMPARE(receiver.ReceiveInto(rig->Destination()), "Termine");
        QCOMPARE(receiver.OutcomeText(), "Aucun octet recu : fichier vide");
        // The bus's answer that no service is there comes back meanwhile.
        QTest::qWait(1000);
        QVERIFY(receiver.SettingsEnabled());
    }
};

QTEST_MAIN(EndingNoticeTest)
#include "EndingNoticeTest.moc"
