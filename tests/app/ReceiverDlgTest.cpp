/*
 * Drives the receiver window through its own controls, with a pseudo-terminal as the serial line,
 * and checks the texts, the enabled states and the file it leaves. A click on the receive button
 * returns once the reception it starts is over, and an opened dialog likewise holds its caller. So
 * whatever must happen meanwhile is arranged beforehand: a status callback, bytes to send once the
 * window waits, or an answer to the next modal window. These arranged steps run from the nested
 * event loop and leave their findings in locals, which the test checks after the blocking call has
 * returned.
 */
#include "ModalDriver.h"
#include "ObservedReceiver.h"
#include "PtyPair.h"
#include "TestBytes.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStyleHints>
#include <QTimer>
#include <QtTest>
#include <cstdio>
#include <functional>
#include <optional>
#include <thread>

namespace {

// Call this before the action that opens the dialog: that action blocks in the dialog's loop, and
// the rejection has to come from inside it.
void CancelNextDialog()
{
    WhenNextModalOpens([](QWidget& modal) { qobject_cast<QDialog*>(&modal)->reject(); });
}

// Reads and closes the next message box; `answered` receives what it said.
void AnswerNextMessage(AnsweredMessage* answered)
{
    // The pointer is written when the box opens, so the target must live until then. If no box
    // opens it keeps its default, an empty text, which eachEndingShowsItsOwnTexts relies on.
    WhenNextModalOpens([answered](QWidget& modal) { *answered = AnswerMessageBox(modal); });
}

// A second reader, cat, appeared on COM2 during the reception.
ReceptionFailure SharedLine()
{
    // These values return in the "line shared" row's expected outcome as "COM2 (/tmp/x)" and "cat
    // (pid 4242)"; change both places together.
    ReceptionFailure failure;
    failure.kind = FailureKind::LineShared;
    failure.route.comName = "COM2";
    failure.route.target = "/tmp/x";
    failure.holders.push_back({4242, "cat"});
    return failure;
}

} // namespace

// Qt Test runs the private slots as tests, feeds each one the rows of the slot of the same name
// ending in _data, and calls init and cleanup around every row.
class ReceiverDlgTest : public QObject {
    Q_OBJECT

private:
    // Holds the line and the destination file of the current test. The windows are locals of the
    // tests, so they are gone before cleanup destroys the line they had open.
    std::unique_ptr<WindowRig> rig;

    // Valid between init and cleanup only, since it reads through the rig.
    std::string Destination() const { return rig->Destination(); }

private slots:
    // A new rig for each row keeps bytes left on the line, or a file already written, from
    // reaching the next one.
    void init()
    {
        rig = std::make_unique<WindowRig>();
    }

    // Also runs after a failed check, which merely returns from the test function, so the rig is
    // released in that case too.
    void cleanup()
    {
        rig.reset();
    }

    void startsWithTheDefaults()
    {
        ObservedReceiver receiver;
        receiver.show();
        // QApplication::focusWidget() is null while no window of the program is active, so the
        // focus check below needs this wait.
        QVERIFY(QTest::qWaitForWindowActive(&receiver));
        QCOMPARE(receiver.windowTitle(), QString("Tavinel Receiver V1.3"));
        QCOMPARE(receiver.Item<QComboBox>(PortList)->currentText(), QString("COM2"));
        QCOMPARE(receiver.Item<QComboBox>(SpeedList)->currentText(), QString("115200 bps"));
        QCOMPARE(receiver.Item<QComboBox>(VariantList)->currentText(), QString("Tavinel 1.8"));
        QCOMPARE(receiver.Item<QComboBox>(InterfaceList)->currentText(), QString("FXI"));
        QCOMPARE(receiver.Item<QPushButton>(ByteCountButton)->text(), QString("Taille inconnue"));
        QCOMPARE(receiver.Item<QPushButton>(ReceiveButton)->text(), QString("Recevoir"));
        QCOMPARE(receiver.StatusText(), QString("En attente d'une commande"));
        QCOMPARE(QApplication::focusWidget(), receiver.GetDlgItem(ByteCountButton));
        QVERIFY(receiver.SettingsEnabled());
        QCOMPARE(ReceiverDlgSeam::ByteCount(receiver), 0);
        QVERIFY(ReceiverDlgSeam::DestinationPath(receiver).isEmpty());
    }

    void variantChoiceSetsSpeedAndCountText_data()
    {
        // The choices are indexes in the variant list, picked in order: 0 is 1.8, 1 is 1.7 and 2
        // is 1.6. The rows with two choices check that leaving 1.6 gives back both the speed and
        // the use of its list.
        QTest::addColumn<QList<int>>("choices");
        QTest::addColumn<QString>("speed");
        QTest::addColumn<bool>("speedEnabled");
        QTest::addColumn<QString>("countText");
        QTest::newRow("1.6 forces 38400") << QList<int>{2} << "38400 bps" << false << "0 Octets";
        QTest::newRow("1.7 after 1.6") << QList<int>{2, 1} << "115200 bps" << true << "0 Octets";
        QTest::newRow("1.8 after 1.6") << QList<int>{2, 0} << "115200 bps" << true << "Taille inconnue";
        QTest::newRow("1.7 alone") << QList<int>{1} << "115200 bps" << true << "0 Octets";
    }

    void variantChoiceSetsSpeedAndCountText()
    {
        QFETCH(QList<int>, choices);
        QFETCH(QString, speed);
        QFETCH(bool, speedEnabled);
        QFETCH(QString, countText);
        ObservedReceiver receiver;
        // Sets the speed explicitly first, so the rows do not depend on the one the window opens
        // with.
        receiver.Item<QComboBox>(SpeedList)->setCurrentIndex(4);
        // For {2, 1} the first pass forces 38400 bps and disables the speed list; the second must
        // bring back 115200 bps, enable the list and keep "0 Octets".
        for (int choice : choices)
            receiver.Item<QComboBox>(VariantList)->setCurrentIndex(choice);
        QCOMPARE(receiver.Item<QComboBox>(SpeedList)->currentText(), speed);
        QCOMPARE(receiver.Item<QComboBox>(SpeedList)->isEnabled(), speedEnabled);
        QCOMPARE(receiver.Item<QPushButton>(ByteCountButton)->text(), countText);
    }

    void byteCountButtonDoesNothingInRelease18()
    {
        ObservedReceiver receiver;
        bool dialogOpened = false;
        // Owned by the test, so that on a loaded machine it cannot fire late,
        // in the next test, and close that test's dialog.
        QTimer closer;
        closer.setSingleShot(true);
        connect(&closer, &QTimer::timeout, [&] {
            // If the click did open a dialog, this would run inside its loop, note it and reject
            // it, so the test would fail instead of hanging in click(). With no dialog there is no
            // modal widget and nothing is noted.
            if (QWidget* modal = QApplication::activeModalWidget()) {
                dialogOpened = true;
                qobject_cast<QDialog*>(modal)->reject();
            }
        });
        closer.start(10);
        receiver.Item<QPushButton>(ByteCountButton)->click();
        // Without a dialog the click returns at once; 30 ms of event loop let the 10 ms timer fire
        // before the flag is read.
        QTest::qWait(30);
        QVERIFY(!dialogOpened);
        QCOMPARE(receiver.Item<QPushButton>(ByteCountButton)->text(), QString("Taille inconnue"));
    }

    void byteCountButtonTakesTheCountOnlyOnOk()
    {
        ObservedReceiver receiver;
        // Index 1 is release 1.7, where the button does open the count dialog; under the default
        // 1.8 it does nothing.
        receiver.Item<QComboBox>(VariantList)->setCurrentIndex(1);
        auto* button = receiver.Item<QPushButton>(ByteCountButton);

        // The dialog is reached by widget type alone: its line edit takes the count, and its first
        // push button must be the accepting one, or 500 would not be taken. Reordering the
        // dialog's buttons affects this.
        WhenNextModalOpens([](QWidget& modal) {
            modal.findChild<QLineEdit*>()->setText("500");
            modal.findChildren<QPushButton*>().constFirst()->click();
        });
        button->click();
        QCOMPARE(ReceiverDlgSeam::ByteCount(receiver), 500);
        QCOMPARE(button->text(), QString("500 Octets"));

        // The second opening starts from the accepted 500, so a cancel that cleared or replaced
        // the count would show in both checks.
        CancelNextDialog();
        button->click();
        QCOMPARE(ReceiverDlgSeam::ByteCount(receiver), 500);
        QCOMPARE(button->text(), QString("500 Octets"));
    }

    void wholeReceptionThroughTheWindow()
    {
        ObservedReceiver receiver;
        receiver.show();
        receiver.Item<QLineEdit>(PathField)->setText(QString::fromStdString(Destination()));
        const std::vector<unsigned char> data = PatternBytes(10000);
        // Overwritten at every "Reception: " status, so the last of them decides. It stays false
        // if no such status appears, which makes the check after the click also prove that
        // progress was reported.
        bool lockedDuringData = false;
        receiver.SendWhenWaiting(rig->line, Framed18(data));
        receiver.onStatus = [&](const std::string& text) {
            // The count on the button comes from the sender here: nobody typed it, and the button
            // read "Taille inconnue" before. During the reception it reads "10000 octets", with a
            // small o, unlike the "500 Octets" of a typed count.
            if (text.rfind("Reception: ", 0) == 0)
                lockedDuringData = receiver.SettingsDisabled()
                    && receiver.Item<QPushButton>(ReceiveButton)->text() == "Stopper"
                    && receiver.Item<QPushButton>(ByteCountButton)->text() == "10000 octets";
        };
        // Returns after the last byte and the reset, so everything below looks at the idle window
        // again.
        receiver.Item<QPushButton>(ReceiveButton)->click();

        QVERIFY(lockedDuringData);
        QCOMPARE(receiver.StatusText(), QString("Termine"));
        QCOMPARE(receiver.OutcomeText(), QString("10000 octets recus, fichier complet"));
        QVERIFY(ReadWholeFile(Destination()) == data);
        QVERIFY(receiver.SettingsEnabled());
        QCOMPARE(receiver.Item<QPushButton>(ReceiveButton)->text(), QString("Recevoir"));
        // The announced count does not outlive the reception: under 1.8 the button goes back to
        // the unknown size.
        QCOMPARE(receiver.Item<QPushButton>(ByteCountButton)->text(), QString("Taille inconnue"));
        QCOMPARE(receiver.Item<QProgressBar>(Progress)->value(), 0);
        QCOMPARE(ReceiverDlgSeam::DestinationPath(receiver), QString::fromStdString(Destination()));
        QVERIFY(!ReceiverDlgSeam::PortOpen(receiver));
        // A serial line left in echo mode would return the received data to the sender; nothing
        // may have come back.
        QVERIFY(rig->line.EchoedBack().empty());
    }

    void release16KeepsTheSpeedListDisabledAfterwards()
    {
        ObservedReceiver receiver;
        receiver.Item<QComboBox>(VariantList)->setCurrentIndex(2);
        receiver.Item<QLineEdit>(PathField)->setText(QString::fromStdString(Destination()));
        // The count was never set and is 0 in this variant, so the reception completes without
        // needing these two bytes and leaves an empty file.
        receiver.SendWhenWaiting(rig->line, {0xAA, 0xBB});
        receiver.Item<QPushButton>(ReceiveButton)->click();
        QCOMPARE(receiver.StatusText(), QString("Termine"));
        QCOMPARE(receiver.OutcomeText(), QString("0 octet attendu : fichier vide cree"));
        // The speed list is checked apart: the reset enables the other settings again, but 1.6
        // must keep its forced speed locked.
        QVERIFY(receiver.SettingsEnabled(false));
        QVERIFY(!receiver.GetDlgItem(SpeedList)->isEnabled());
    }

    void stopWhileWaitingForTheSender()
    {
        ObservedReceiver receiver;
        receiver.show();
        // The old content shows that starting a reception empties an existing file, even when it
        // is stopped before a single byte arrives.
        WriteWholeFile(Destination(), {1, 2, 3});
        receiver.Item<QLineEdit>(PathField)->setText(QString::fromStdString(Destination()));
        // The stop is queued for 20 ms later, so the click comes from the event loop while the
        // window is waiting and not from within the status update itself.
        receiver.onStatus = [&](const std::string& text) {
            if (text == "Attente de la communication... (Version 1.8)")
                Soon([&] { receiver.Item<QPushButton>(ReceiveButton)->click(); }, 20);
        };
        // The same button starts and stops: this click stays blocked until the one queued above
        // ends the reception.
        receiver.Item<QPushButton>(ReceiveButton)->click();
        QCOMPARE(receiver.StatusText(), QString("Termine"));
        QVERIFY(ReadWholeFile(Destination()).empty());
        QVERIFY(receiver.SettingsEnabled());
        QVERIFY(!receiver.Running());
    }

    void dialogKeysDoNothingDuringAReception()
    {
        ObservedReceiver receiver;
        receiver.show();
        QVERIFY(QTest::qWaitForWindowActive(&receiver));
        receiver.Item<QLineEdit>(PathField)->setText(QString::fromStdString(Destination()));
        // Stays false unless the keys were really sent during the reception, so the check cannot
        // pass by the status never showing.
        bool stillShown = false;
        receiver.onStatus = [&](const std::string& text) {
            if (text != "Attente de la communication... (Version 1.8)")
                return;
            Soon([&] {
                QTest::keyClick(&receiver, Qt::Key_Escape);
                // Return goes to the receive button itself, which reads as a stop button now; if
                // it acted as a click, Running() would be false just below.
                QTest::keyClick(receiver.GetDlgItem(ReceiveButton), Qt::Key_Return);
                QTest::keyClick(&receiver, Qt::Key_Enter);
                stillShown = receiver.isVisible() && receiver.Running();
                // The keys leave the reception going, so it takes a real click to end it and let
                // the outer click return.
                receiver.Item<QPushButton>(ReceiveButton)->click();
            }, 20);
        };
        receiver.Item<QPushButton>(ReceiveButton)->click();
        QVERIFY(stillShown);
        QVERIFY(receiver.isVisible());
        // QDialog uses 0 for Rejected and for no result yet, so this rules out an accept; the
        // visibility check before it is what rules out a reject.
        QCOMPARE(receiver.result(), 0);
    }

    void closeRequestDuringAReceptionEndsTheProgram()
    {
        ObservedReceiver receiver;
        receiver.Item<QLineEdit>(PathField)->setText(QString::fromStdString(Destination()));
        bool hiddenAtOnce = false;
        receiver.onStatus = [&](const std::string& text) {
            if (text != "Attente de la communication... (Version 1.8)")
                return;
            Soon([&] {
                // The window must vanish at once although the reception is still unwinding, hence
                // the reading directly after close() and not after exec().
                receiver.close();
                hiddenAtOnce = !receiver.isVisible();
            }, 20);
        };
        // Queued before exec() so that the reception runs nested inside the dialog's own loop, as
        // when a user clicks. exec() can then return only after the reception has finished too.
        Soon([&] { receiver.Item<QPushButton>(ReceiveButton)->click(); });
        const int result = receiver.exec();
        QCOMPARE(result, int(QDialog::Rejected));
        QVERIFY(hiddenAtOnce);
        QCOMPARE(receiver.StatusText(), QString("Termine"));
        QVERIFY(!ReceiverDlgSeam::PortOpen(receiver));
    }

    void idleKeysEndTheWindow_data()
    {
        // Control identifiers, keys and dialog results all travel as plain int, which spares
        // registering their types with Qt's meta-type system.
        QTest::addColumn<int>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("result");
        QTest::newRow("Enter in the path field") << int(PathField) << int(Qt::Key_Return) << int(QDialog::Accepted);
        QTest::newRow("Enter on a closed list") << int(PortList) << int(Qt::Key_Return) << int(QDialog::Accepted);
        QTest::newRow("Escape") << int(ByteCountButton) << int(Qt::Key_Escape) << int(QDialog::Rejected);
    }

    void idleKeysEndTheWindow()
    {
        QFETCH(int, focus);
        QFETCH(int, key);
        QFETCH(int, result);
        ObservedReceiver receiver;
        // The delay lets exec() show the window first, so that the focus can be taken.
        Soon([&] {
            receiver.GetDlgItem(focus)->setFocus();
            // The key goes to the control and not to the dialog: the expected result comes about
            // only if that control passes the key up to its window.
            QTest::keyClick(receiver.GetDlgItem(focus), Qt::Key(key));
        }, 20);
        QCOMPARE(receiver.exec(), result);
    }

    void noSecondReceptionFromAClickInsideTheReset()
    {
        ObservedReceiver receiver;
        receiver.Item<QComboBox>(VariantList)->setCurrentIndex(1);
        receiver.Item<QLineEdit>(PathField)->setText(QString::fromStdString(Destination()));
        // The About button is enabled by the reset just before its drain:
        // a click queued then is handled inside that drain.
        bool clickQueued = false;
        auto* about = receiver.GetDlgItem(AboutButton);
        // Tells when the watched widget becomes enabled, a moment inside the reset that no status
        // text marks.
        class EnableWatcher : public QObject {
        public:
            std::function<void()> onEnabled;
            bool eventFilter(QObject* watched, QEvent* event) override
            {
                // Qt sends EnabledChange in both directions. The one from the start of the
                // reception, when the button is disabled, must not count.
                if (event->type() == QEvent::EnabledChange && static_cast<QWidget*>(watched)->isEnabled())
                    onEnabled();
                // Returning false lets the event carry on to the button, so that watching changes
                // nothing.
                return false;
            }
        } watcher;
        watcher.onEnabled = [&] {
            if (clickQueued)
                return;
            // One click is enough; a later enabling must not queue another.
            clickQueued = true;
            // A queued call waits for the next processing of events, so it lands in the reset's
            // drain. A direct click would run within the enabling of the About button, before that
            // point.
            QMetaObject::invokeMethod(receiver.GetDlgItem(ReceiveButton), "click", Qt::QueuedConnection);
        };
        about->installEventFilter(&watcher);
        receiver.SendWhenWaiting(rig->line, {0x01});
        receiver.Item<QPushButton>(ReceiveButton)->click();
        QVERIFY(clickQueued);
        // Each reception announces the opening of the port once, so a second one started by the
        // queued click would make this 2.
        QCOMPARE(std::count(receiver.statuses.begin(), receiver.statuses.end(),
                            "Ouverture du port de communication..."), 1);
        QCOMPARE(receiver.StatusText(), QString("Termine"));
        QCOMPARE(receiver.Item<QPushButton>(ReceiveButton)->text(), QString("Recevoir"));
        QVERIFY(!receiver.Running());
    }

    void secondClickOfADoubleClickOnStopStartsNothing_data()
    {
        // In milliseconds. 60000 is far longer than the test takes, so the second click surely
        // falls within it; with 0 any later click is past it.
        QTest::addColumn<int>("doubleClickInterval");
        QTest::addColumn<bool>("startsAgain");
        QTest::newRow("within the desktop's interval") << 60000 << false;
        QTest::newRow("past it") << 0 << true;
    }

    // The second click comes once the reception has ended and the button
    // reads "Recevoir" again.
    void secondClickOfADoubleClickOnStopStartsNothing()
    {
        QFETCH(int, doubleClickInterval);
        QFETCH(bool, startsAgain);
        QStyleHints* hints = QGuiApplication::styleHints();
        // The interval belongs to the whole application and would carry over to later tests, so it
        // is kept to be put back.
        const int desktopInterval = hints->mouseDoubleClickInterval();
        hints->setMouseDoubleClickInterval(doubleClickInterval);
        ObservedReceiver receiver;
        receiver.show();
        receiver.Item<QComboBox>(VariantList)->setCurrentIndex(1);
        // 5000 bytes are expected but 2001 are sent, so the first reception cannot complete by
        // itself and ends through the stop click.
        ReceiverDlgSeam::SetByteCount(receiver, 5000);
        receiver.Item<QLineEdit>(PathField)->setText(QString::fromStdString(Destination()));
        std::vector<unsigned char> sent = PatternBytes(2000);
        sent.insert(sent.begin(), 0x00);
        receiver.SendWhenWaiting(rig->line, sent);
        auto* receiveButton = receiver.Item<QPushButton>(ReceiveButton);
        int receptions = 0;
        // Stops each reception at a point it is sure to reach: the first once data is awaited, the
        // second, if there is one, while it waits for a sender. Without the second stop the last
        // click would never return in the "past it" row.
        receiver.onStatus = [&](const std::string& text) {
            if (text == "Ouverture du port de communication...")
                ++receptions;
            if ((receptions == 1 && text == "Reception des donnees...")
                || (receptions == 2 && text.rfind("Attente", 0) == 0))
                Soon([&] { receiveButton->click(); }, 20);
        };
        receiveButton->click();
        const std::vector<unsigned char> received = ReadWholeFile(Destination());
        // The comparison further down needs a non-empty file: a restart empties it, and an empty
        // one would look unchanged.
        QVERIFY(!received.empty());

        // Follows directly on the end of the first reception, whose stop click was the previous
        // click. With 60000 it is swallowed and receptions stays 1; with 0 it starts the second
        // reception, making 2.
        receiveButton->click();
        // Put back ahead of the checks below, as a failing one leaves the function at once.
        hints->setMouseDoubleClickInterval(desktopInterval);

        QCOMPARE(receptions, startsAgain ? 2 : 1);
        // Both sides are booleans: the file must be the same when nothing started, and different
        // when a second reception did.
        QCOMPARE(ReadWholeFile(Destination()) == received, !startsAgain);
        QCOMPARE(receiver.StatusText(), QString("Termine"));
        QCOMPARE(receiveButton->text(), QString("Recevoir"));
    }

    void cancelledChooserKeepsATypedPath()
    {
        ObservedReceiver receiver;
        receiver.Item<QLineEdit>(PathField)->setText("typed.bin");
        CancelNextDialog();
        receiver.Item<QPushButton>(FileButton)->click();
        QCOMPARE(receiver.Item<QLineEdit>(PathField)->text(), QString("typed.bin"));
    }

    void chosenFileReplacesThePath()
    {
        ObservedReceiver receiver;
        receiver.Item<QLineEdit>(PathField)->setText("typed.bin");
        const QString chosen = QString::fromStdString(Destination());
        QStringList filters;
        WhenNextModalOpens([&](QWidget& modal) {
            // The cast works because the chooser is Qt's own dialog widget; a desktop's native
            // chooser would not be reachable this way.
            auto* dialog = qobject_cast<QFileDialog*>(&modal);
            // Copied while the dialog is open, as it may no longer exist once the click returns.
            filters = dialog->nameFilters();
            dialog->selectFile(chosen);
            // QFileDialog makes accept() protected, so it is called by name through the
            // meta-object.
            QMetaObject::invokeMethod(dialog, "accept");
        });
        receiver.Item<QPushButton>(FileButton)->click();
        QCOMPARE(receiver.Item<QLineEdit>(PathField)->text(), chosen);
        QCOMPARE(ReceiverDlgSeam::DestinationPath(receiver), chosen);
        QCOMPARE(filters, QStringList{"Tous (*)"});
    }

    // Qt's dialog saves its state where Qt's user settings go; the program
    // keeps nothing between runs, so no such file may exist afterwards.
    void chooserLeavesNoSettingsBehind()
    {
        ObservedReceiver receiver;
        WhenNextModalOpens([&](QWidget& modal) {
            auto* dialog = qobject_cast<QFileDialog*>(&modal);
            dialog->selectFile(QString::fromStdString(Destination()));
            QMetaObject::invokeMethod(dialog, "accept");
        });
        receiver.Item<QPushButton>(FileButton)->click();
        // This object serves only to ask Qt where the file would be; with no value set it writes
        // nothing and cannot create the file itself.
        const QString saved = QSettings(QSettings::UserScope, "QtProject").fileName();
        QVERIFY2(!QFileInfo(saved).exists(), qPrintable(saved));
    }

    void helpKeyReportsThatNoHelpExists()
    {
        ObservedReceiver receiver;
        AnsweredMessage answered;
        // Armed before the key, because keyClick delivers F1 synchronously and the box opens
        // inside that call.
        AnswerNextMessage(&answered);
        QTest::keyClick(&receiver, Qt::Key_F1);
        QCOMPARE(answered.text, QString("Le démarrage de l'aide a échoué."));
        QCOMPARE(answered.caption, QString("receiver_dialog_tests"));
    }

    void fullDiskShowsTheFileErrorAndResets()
    {
        ObservedReceiver receiver;
        receiver.Item<QComboBox>(VariantList)->setCurrentIndex(1);
        ReceiverDlgSeam::SetByteCount(receiver, 10);
        // A Linux device that opens like a file but refuses each write with "no space left", so
        // the disk-full path runs without filling a disk.
        receiver.Item<QLineEdit>(PathField)->setText("/dev/full");
        AnsweredMessage answered;
        AnswerNextMessage(&answered);
        receiver.SendWhenWaiting(rig->line, {0x01, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
        receiver.Item<QPushButton>(ReceiveButton)->click();
        QCOMPARE(answered.text, QString("Disque plein lors de l'accès à /dev/full."));
        QCOMPARE(answered.icon, QMessageBox::Critical);
        QVERIFY(receiver.SettingsEnabled());
        // A write error is told by the box and the outcome line; the status keeps the text it had
        // during the data.
        QCOMPARE(receiver.StatusText(), QString("Reception des donnees..."));
    }

    void unpluggedLineEndsAsAReadError()
    {
        ObservedReceiver receiver;
        receiver.Item<QLineEdit>(PathField)->setText(QString::fromStdString(Destination()));
        receiver.onStatus = [&](const std::string& text) {
            // The line is cut during the wait, before any data, so the failure comes from reading
            // the line and not from a short file.
            if (text == "Attente de la communication... (Version 1.8)")
                Soon([&] { rig->line.HangUp(); }, 20);
        };
        receiver.Item<QPushButton>(ReceiveButton)->click();
        QCOMPARE(receiver.StatusText(), QString("Erreur de reception"));
        QVERIFY(receiver.SettingsEnabled());
    }

    // What the status line (as the window has always said it), the outcome
    // line under it, the status's tooltip and description, and any box say
    // for each ending.
    void eachEndingShowsItsOwnTexts()
    {
        const PortRoute com2{.comName = "COM2", .target = "/dev/ttyUSB0"};
        // Serves in two roles below: as the failure that ends a reception, and as the result of
        // the file check after a plain stop, where the status is "Termine" and no box opens.
        const ReceptionFailure replaced{.kind = FailureKind::DestinationReplaced, .path = "/tmp/r.bin"};
        // Each row gives a result and the texts it must produce. Example: Stopped with 28520 of
        // 65536 gives "28520 octets sur 65536 recus : fichier incomplet", and a failure adds its
        // own sentence after a full stop. Having every byte is not enough: 10 of 10 with a failed
        // file check still reads as incomplete. A count of 1 takes the singular.
        const struct {
            const char* name;
            ReceptionResult result;
            QString status;
            QString outcome;
            // Empty when the ending must open no box.
            QString box;
        } cases[] = {
            {"complete", {.ending = ReceptionEnding::Complete, .expectedCount = 65536, .bytesWritten = 65536},
             "Termine", "65536 octets recus, fichier complet", ""},
            {"stopped", {.ending = ReceptionEnding::Stopped, .expectedCount = 65536, .bytesWritten = 28520},
             "Termine", "28520 octets sur 65536 recus : fichier incomplet", ""},
            {"stopped before the sender", {.ending = ReceptionEnding::Stopped}, "Termine",
             "Aucun octet recu : fichier vide", ""},
            {"count 0", {.ending = ReceptionEnding::Complete, .expectedCount = 0}, "Termine",
             "0 octet attendu : fichier vide cree", ""},
            {"one byte", {.ending = ReceptionEnding::Complete, .expectedCount = 1, .bytesWritten = 1}, "Termine",
             "1 octet recu, fichier complet", ""},
            {"read error",
             {.ending = ReceptionEnding::ReadFailed, .expectedCount = 65536, .bytesWritten = 100,
              .failure = ReceptionFailure{.kind = FailureKind::LineLost, .route = com2}},
             "Erreur de reception",
             "100 octets sur 65536 recus : fichier incomplet. COM2 (/dev/ttyUSB0) ne repond plus : la ligne a "
             "ete perdue.",
             ""},
            {"port not serial",
             {.ending = ReceptionEnding::PortNotOpened,
              .failure = ReceptionFailure{.kind = FailureKind::PortNotSerial, .route = {.comName = "COM2", .target = "/tmp/x"}}},
             "Erreur d'ouverture du port de communication", "COM2 (/tmp/x) n'est pas un port serie.", ""},
            {"line shared",
             {.ending = ReceptionEnding::ReadFailed, .expectedCount = 65536, .bytesWritten = 100,
              .failure = SharedLine()},
             "Erreur de reception",
             "100 octets sur 65536 recus : fichier incomplet. COM2 (/tmp/x) a ete ouvert par un autre programme "
             "pendant la reception : cat (pid 4242) ; fermez-le puis recommencez, le fichier peut manquer d'octets.",
             ""},
            {"port refused",
             {.ending = ReceptionEnding::PortNotOpened,
              .failure = ReceptionFailure{.kind = FailureKind::PortAccessRefused, .route = com2,
                                          .access = {.group = "dialout"}}},
             "Erreur d'ouverture du port de communication",
             "Acces refuse a COM2 (/dev/ttyUSB0) : rejoignez le groupe dialout (sudo usermod -aG dialout $USER) "
             "puis reconnectez-vous.",
             ""},
            {"port held",
             {.ending = ReceptionEnding::PortNotOpened,
              .failure = ReceptionFailure{.kind = FailureKind::PortBusy, .route = com2,
                                          .holders = {{.pid = 4242, .name = "picocom"}}}},
             "Erreur d'ouverture du port de communication",
             "COM2 (/dev/ttyUSB0) est occupe par un autre programme : picocom (pid 4242).", ""},
            {"no destination",
             {.ending = ReceptionEnding::FileNotCreated, .failure = ReceptionFailure{.kind = FailureKind::NoDestination}},
             "Erreur de creation du fichier", "Aucun fichier de destination n'est indique.", ""},
            {"folder missing",
             {.ending = ReceptionEnding::FileNotCreated,
              .failure = ReceptionFailure{.kind = FailureKind::FolderMissing, .path = "/tmp/a/b/r.bin",
                                          .missingFolder = "/tmp/a"}},
             "Erreur de creation du fichier", "/tmp/a/b/r.bin : le dossier /tmp/a n'existe pas.", ""},
            {"write error",
             {.ending = ReceptionEnding::WriteFailed, .expectedCount = 10, .bytesWritten = 4,
              .failure = ReceptionFailure{.kind = FailureKind::DiskFull, .path = "/tmp/r.bin"}},
             "Reception des donnees...", "4 octets sur 10 recus : fichier incomplet. /tmp/r.bin : disque plein.",
             "Disque plein lors de l'accès à /tmp/r.bin."},
            {"file check failed",
             {.ending = ReceptionEnding::FileCheckFailed, .expectedCount = 10, .bytesWritten = 10,
              .failure = replaced},
             "Reception des donnees...",
             "10 octets sur 10 recus : fichier incomplet. /tmp/r.bin a ete supprime ou remplace par un autre "
             "programme.",
             "Le fichier /tmp/r.bin a été supprimé ou remplacé pendant la réception."},
            {"file deleted then stopped",
             {.ending = ReceptionEnding::Stopped, .expectedCount = 65536, .bytesWritten = 28520,
              .fileCheck = replaced},
             "Termine",
             "28520 octets sur 65536 recus : fichier incomplet. /tmp/r.bin a ete supprime ou remplace par un "
             "autre programme.",
             ""},
        };
        for (const auto& c : cases) {
            // A new window for each row, so that no text from the previous ending can satisfy a
            // check.
            ObservedReceiver receiver;
            receiver.PortOpening();
            // Brings the window to the data phase, whose status the write-error and file-check
            // rows expect to find unchanged. The 10 does not reach the outcome, which takes its
            // counts from the result.
            receiver.DataAwaited(10);
            AnsweredMessage answered;
            // Waits for a box only where one is due; elsewhere the answered text stays empty and
            // equals the row's empty box.
            if (!c.box.isEmpty())
                AnswerNextMessage(&answered);
            receiver.Ended(c.result);
            QVERIFY2(receiver.StatusText() == c.status, c.name);
            QVERIFY2(receiver.OutcomeText() == c.outcome, qPrintable(c.name + (": " + receiver.OutcomeText())));
            QVERIFY2(receiver.Item(Status)->toolTip() == c.outcome, c.name);
            // The description puts the label ahead of the outcome, so the line still makes sense
            // when read aloud without the rest of the window.
            QVERIFY2(receiver.Item(Status)->accessibleDescription() == "Etat de la reception : " + c.outcome, c.name);
            QVERIFY2(answered.text == c.box, c.name);
            // The next reception starts with the line cleared.
            receiver.PortOpening();
            QVERIFY2(receiver.OutcomeText().isEmpty(), c.name);
            // With no outcome the description is the bare label, without the colon.
            QVERIFY2(receiver.Item(Status)->accessibleDescription() == "Etat de la reception", c.name);
        }
    }

    // A real file deleted by another program during a reception that is
    // then stopped: the window says the bytes are not where it put them.
    void fileDeletedThenStoppedIsReported()
    {
        ObservedReceiver receiver;
        receiver.Item<QComboBox>(VariantList)->setCurrentIndex(1);
        // More than the 2001 bytes sent, so the reception is still running when the file is
        // deleted.
        ReceiverDlgSeam::SetByteCount(receiver, 5000);
        receiver.Item<QLineEdit>(PathField)->setText(QString::fromStdString(Destination()));
        std::vector<unsigned char> sent = PatternBytes(2000);
        sent.insert(sent.begin(), 0x00);
        receiver.SendWhenWaiting(rig->line, sent);
        bool deleted = false;
        receiver.onStatus = [&](const std::string& text) {
            // The flag keeps a repeated status from deleting and clicking twice; a second click
            // could start a new reception.
            if (deleted || text != "Reception des donnees...")
                return;
            deleted = true;
            Soon([&] {
                // Deleted before the stop. On a POSIX system the open descriptor goes on accepting
                // writes after that, so no write fails and the loss shows only when the path is
                // checked.
                std::remove(Destination().c_str());
                receiver.Item<QPushButton>(ReceiveButton)->click();
            }, 50);
        };
        receiver.Item<QPushButton>(ReceiveButton)->click();
        QVERIFY(deleted);
        QCOMPARE(receiver.StatusText(), QString("Termine"));
        // How many bytes were written before the stop depends on timing, so the leading number is
        // left out and only the fixed parts are compared.
        QVERIFY2(receiver.OutcomeText().contains(" sur 5000 recus : fichier incomplet. ")
                     && receiver.OutcomeText().endsWith(" a ete supprime ou remplace par un autre programme."),
                 qPrintable(receiver.OutcomeText()));
    }
};

// The class is declared in a source file, so the moc output is included after it; without that its
// Q_OBJECT members would not link.
QTEST_MAIN(ReceiverDlgTest)
#include "ReceiverDlgTest.moc"
