/*
 * Opens the receiver window's About box by its button, its window menu and its system commands,
 * and checks what the box shows and how a reception fares while it is open. The call that opens
 * the box returns only once the box has closed, so a test first arms a watcher with
 * WhenNextModalOpens, then opens the box; the watcher notes what it needs and closes it. The
 * reception tests hook onStatus to pick the moment, and leave the handler through Soon before
 * opening anything. Their clicks on the receive button return when the reception has ended, so the
 * checks come after them.
 */
#include "CAboutBox.h"
#include "ControlIds.h"
#include "ModalDriver.h"
#include "ObservedReceiver.h"
#include "PtyPair.h"
#include "TestBytes.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QtTest>
#include <atomic>
#include <thread>
#include <unistd.h>

namespace {


// Filled by the watcher and read once the box is gone. The defaults are those of a failed test: a
// box that never opened still counts as taking focus.
struct SeenAboutBox {
    bool opened = false;
    QString caption;
    QStringList texts;
    bool pictureFillsItsFrame = false;
    bool anythingTakesFocus = true;
    bool modal = false;
};

// Reads the next About box to open, then closes it with `key`.
void CloseNextAboutBox(SeenAboutBox* seen, Qt::Key key)
{
    // The pointer and the key are captured by value, since this function returns before the box
    // opens; what `seen` points to must live until then.
    WhenNextModalOpens([=](QWidget& modal) {
        auto* box = qobject_cast<CAboutBox*>(&modal);
        if (!box)
            return;
        seen->opened = true;
        seen->caption = box->windowTitle();
        // Cleared only now that there is a box to look at; one child that accepts focus sets it
        // again for good.
        seen->anythingTakesFocus = false;
        for (QWidget* child : box->findChildren<QWidget*>())
            seen->anythingTakesFocus |= child->focusPolicy() != Qt::NoFocus;
        for (QLabel* label : box->findChildren<QLabel*>()) {
            if (!label->pixmap().isNull())
                seen->pictureFillsItsFrame =
                    label->pixmap().deviceIndependentSize().toSize() == label->contentsRect().size();
            else
                seen->texts << label->text();
        }
        // Read before the key is sent, as the key closes the box.
        seen->modal = box->isModal() && QApplication::activeModalWidget() == box;
        QTest::keyClick(box, key);
    });
}

// Returns the menu that the click brought up, or null if none showed. The caller goes on to use
// its actions, so the menu must outlive its closing.
QMenu* OpenWindowMenuByRightClick(QWidget& receiver)
{
    QMenu* shown = nullptr;
    // Armed before the event is sent: it fires in the menu's own loop, and closing the menu there
    // lets sendEvent return with `shown` set.
    QTimer::singleShot(0, [&] {
        shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (shown)
            shown->close();
    });
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), receiver.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&receiver, &click);
    return shown;
}


// Counts the port notifier's firings (any socket notifier's) while `counting`.
class SocketActivations : public QObject {
public:
    // A filter on the application object sees the events of all objects of the main thread, so the
    // notifier itself need not be known.
    SocketActivations() { qApp->installEventFilter(this); }
    ~SocketActivations() override { qApp->removeEventFilter(this); }
    bool counting = false;
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (counting && event->type() == QEvent::SockAct)
            ++count;
        // The event goes on to its notifier; swallowing it would keep the input from the reception
        // under test.
        return false;
    }
};

// A sender on a line without flow control, about three times as fast as
// the fastest serial line: it sends a chunk every couple of milliseconds
// whatever the receiver does, and what the line cannot take is lost, as a
// driver whose queue overflows drops it.
class UnpausedSender {
public:
    // The thread keeps a reference to the line, which must therefore outlive this object, but owns
    // its bytes.
    UnpausedSender(PtyPair& line, std::vector<unsigned char> bytes)
        : thread([this, &line, bytes = std::move(bytes)] {
              constexpr size_t Chunk = 64;
              // 64 bytes every 2 ms are at most 32000 bytes a second. The last chunk may be
              // shorter: 100 bytes go as 64 and 36.
              for (size_t sent = 0; sent < bytes.size(); sent += Chunk) {
                  const size_t size = std::min(Chunk, bytes.size() - sent);
                  const ssize_t written = write(line.Master(), bytes.data() + sent, size);
                  // Nothing is sent again: a refused write loses the whole chunk, and a write that
                  // takes 40 bytes of 64 loses 24.
                  lost += written < 0 ? size : size - static_cast<size_t>(written);
                  std::this_thread::sleep_for(std::chrono::milliseconds(2));
              }
              // Set after the last addition to `lost`, so that whoever sees it true reads the
              // final count.
              done = true;
          })
    {
    }
    // Waits until every chunk has been offered to the line.
    ~UnpausedSender() { thread.join(); }
    std::atomic<size_t> lost = 0;
    std::atomic<bool> done = false;

private:
    // Declared last, so that `lost` and `done` are initialised before the thread that writes them
    // starts.
    std::thread thread;
};
} // namespace

class AboutBoxTest : public QObject {
    Q_OBJECT

private slots:
    void aboutButtonOpensTheBox_data()
    {
        QTest::addColumn<int>("closingKey");
        QTest::newRow("Escape closes it") << int(Qt::Key_Escape);
        QTest::newRow("Enter closes it") << int(Qt::Key_Return);
    }

    void aboutButtonOpensTheBox()
    {
        QFETCH(int, closingKey);
        ObservedReceiver receiver;
        SeenAboutBox seen;
        CloseNextAboutBox(&seen, Qt::Key(closingKey));
        receiver.Item<QPushButton>(AboutButton)->click();
        QVERIFY(seen.opened);
        QCOMPARE(seen.caption, QString("A propos de Tavinel"));
        QVERIFY(seen.texts.contains("Tavinel version 1.3"));
        // Labels without a picture are counted, empty ones too.
        QCOMPARE(seen.texts.size(), 3);
        QVERIFY(seen.pictureFillsItsFrame);
        QVERIFY(!seen.anythingTakesFocus);
        QVERIFY(seen.modal);
        // The closed box must be destroyed, not just hidden, or each opening would leave one more
        // child.
        QVERIFY(receiver.findChildren<CAboutBox*>().isEmpty());
    }

    void windowMenuHoldsTheAboutEntry()
    {
        ObservedReceiver receiver;
        receiver.show();
        QMenu* menu = OpenWindowMenuByRightClick(receiver);
        QVERIFY(menu);
        QStringList entries;
        for (QAction* action : menu->actions())
            entries << (action->isSeparator() ? "-" : action->text());
        QCOMPARE(entries, (QStringList{"Réduire", "Fermer", "-", "&A propos de Tavinel..."}));
        QCOMPARE(menu->actions().at(1)->shortcut(), QKeySequence(Qt::ALT | Qt::Key_F4));

        SeenAboutBox seen;
        CloseNextAboutBox(&seen, Qt::Key_Escape);
        // The action is triggered on the menu already closed, and returns after the watcher has
        // closed the box.
        menu->actions().last()->trigger();
        QVERIFY(seen.opened);
    }

    void systemCommandsDispatchOnTheirHighBits_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<bool>("opensTheBox");
        QTest::newRow("0x0010") << 0x0010 << true;
        // 0x0013 differs from 0x0010 in its lowest four bits only, so it is the same command;
        // 0x0020 differs above them.
        QTest::newRow("0x0013, low bits ignored") << 0x0013 << true;
        QTest::newRow("0x0020") << 0x0020 << false;
        QTest::newRow("minimise") << int(WindowCommand::Minimise) << false;
    }

    void systemCommandsDispatchOnTheirHighBits()
    {
        QFETCH(int, command);
        QFETCH(bool, opensTheBox);
        ObservedReceiver receiver;
        receiver.show();
        SeenAboutBox seen;
        // Armed only where a box is due, so that no watcher is left waiting with a pointer to this
        // row's `seen`.
        if (opensTheBox)
            CloseNextAboutBox(&seen, Qt::Key_Escape);
        receiver.OnSysCommand(command);
        QCOMPARE(seen.opened, opensTheBox);
        // Qt counts a minimised window as visible, so this holds for the minimise row too and
        // fails if a command hides the window.
        QVERIFY(receiver.isVisible());
    }

    void closeEntryIsTheCloseRequest()
    {
        ObservedReceiver receiver;
        // Posted first, because exec blocks: the command is run by the dialog's own loop and must
        // end it.
        Soon([&] { receiver.OnSysCommand(WindowCommand::Close); });
        QCOMPARE(receiver.exec(), int(QDialog::Rejected));
    }

    void aboutBoxDuringAReceptionSuspendsItAndLosesNothing()
    {
        WindowRig rig;
        ObservedReceiver receiver;
        receiver.show();
        receiver.Item<QLineEdit>(PathField)->setText(QString::fromStdString(rig.Destination()));
        // Much more than a pseudo-terminal holds, so the sender must wait
        // for the reception to go on once the box has closed.
        const std::vector<unsigned char> data = PatternBytes(256 * 1024);
        receiver.SendWhenWaiting(rig.line, Framed18(data));
        SeenAboutBox seen;
        QString statusWhileOpen;
        size_t statusesBefore = 0;
        receiver.onStatus = [&](const std::string& text) {
            // The exact text picks one moment, early in the data, so the box is opened once.
            if (text != "Reception: 2048/262144 Octets Recus")
                return;
            Soon([&] {
                statusesBefore = receiver.statuses.size();
                CloseNextAboutBox(&seen, Qt::Key_Escape);
                receiver.OnSysCommand(WindowCommand::About);
                statusWhileOpen = QString::fromStdString(receiver.statuses.back());
                // The call above returned after the box closed; an equal count means no status was
                // set while it was open.
                QCOMPARE(receiver.statuses.size(), statusesBefore);
            });
        };
        receiver.Item<QPushButton>(ReceiveButton)->click();

        QVERIFY(seen.opened);
        QVERIFY(seen.modal);
        QVERIFY(statusWhileOpen.startsWith("Reception: "));
        QCOMPARE(receiver.StatusText(), QString("Termine"));
        QVERIFY(ReadWholeFile(rig.Destination()) == data);
    }

    void boxOpenWhileTheLineHasInputDoesNotSpin_data()
    {
        QTest::addColumn<bool>("hangUp");
        QTest::newRow("a byte arrives") << false;
        QTest::newRow("the sender hangs up") << true;
    }

    // The box opens from the wait for the sender, whose loop watches the
    // port; the box's own loop then runs while the line has input.
    void boxOpenWhileTheLineHasInputDoesNotSpin()
    {
        QFETCH(bool, hangUp);
        WindowRig rig;
        ObservedReceiver receiver;
        receiver.show();
        receiver.Item<QLineEdit>(PathField)->setText(QString::fromStdString(rig.Destination()));
        SocketActivations activations;
        bool opened = false;
        receiver.onStatus = [&](const std::string& text) {
            if (text != "Attente de la communication... (Version 1.8)")
                return;
            Soon([&] {
                WhenNextModalOpens([&](QWidget& box) {
                    opened = true;
                    // Firings before the box opened belong to the reception's own wait and are not
                    // counted.
                    activations.counting = true;
                    if (hangUp)
                        rig.line.HangUp();
                    else
                        rig.line.Send({0xA5});
                    // Input left unread, or a line hung up, stays ready, so a notifier left on
                    // would fire at every turn of the loop for these 300 ms.
                    QTimer::singleShot(300, &box, [&] {
                        activations.counting = false;
                        box.close();
                    });
                });
                receiver.OnSysCommand(WindowCommand::About);
                // One byte does not complete a reception, so the button, now the stop button, ends
                // it; a hang-up ends it by itself.
                if (!hangUp)
                    receiver.Item<QPushButton>(ReceiveButton)->click();
            }, 20);
        };
        receiver.Item<QPushButton>(ReceiveButton)->click();

        QVERIFY(opened);
        QVERIFY2(activations.count <= 2, QByteArray::number(activations.count));
        QCOMPARE(receiver.StatusText(), QString(hangUp ? "Erreur de reception" : "Termine"));
    }

    // The line is never paused: what the receiver does not take while the
    // box is open overflows the line and is lost.
    void boxOpenDuringAReceptionKeepsTakingTheLinesBytes()
    {
        WindowRig rig;
        ObservedReceiver receiver;
        receiver.show();
        receiver.Item<QLineEdit>(PathField)->setText(QString::fromStdString(rig.Destination()));
        // Four times what a pseudo-terminal holds.
        const std::vector<unsigned char> data = PatternBytes(64 * 1024);
        // Declared after the rig, hence destroyed first: its thread is joined while the line still
        // exists.
        std::unique_ptr<UnpausedSender> sender;
        size_t statusesBefore = 0;
        size_t statusesWhileOpen = 0;
        receiver.onStatus = [&](const std::string& text) {
            if (text != "Attente de la communication... (Version 1.8)")
                return;
            Soon([&] {
                statusesBefore = receiver.statuses.size();
                WhenNextModalOpens([&](QWidget& box) {
                    // Started from the open box, so all the bytes are sent while it is up: over 64
                    // KiB in chunks of 64, more than 1024 pauses of 2 ms, some two seconds.
                    sender = std::make_unique<UnpausedSender>(rig.line, Framed18(data));
                    auto* look = new QTimer(&box);
                    QObject::connect(look, &QTimer::timeout, &box, [&] {
                        if (!sender->done)
                            return;
                        // Taken before closing, as the reception sets statuses again afterwards.
                        statusesWhileOpen = receiver.statuses.size();
                        box.close();
                        // Bytes lost never come: the user gives up.
                        if (sender->lost > 0)
                            Soon([&] { receiver.Item<QPushButton>(ReceiveButton)->click(); });
                    });
                    look->start(10);
                });
                receiver.OnSysCommand(WindowCommand::About);
            });
        };
        receiver.Item<QPushButton>(ReceiveButton)->click();

        QVERIFY(sender);
        QCOMPARE(sender->lost.load(), size_t(0));
        // The bytes were taken, yet the window behind the box told no progress.
        QCOMPARE(statusesWhileOpen, statusesBefore);
        QCOMPARE(receiver.StatusText(), QString("Termine"));
        QVERIFY(ReadWholeFile(rig.Destination()) == data);
    }
};

QTEST_MAIN(AboutBoxTest)
#include "AboutBoxTest.moc"
