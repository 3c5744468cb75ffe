#include "CAboutBox.h"
#include "ControlIds.h"
#include "ModalDriver.h"
#include "ObservedReceiver.h"
#include "PtyPair.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

namespace {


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
    WhenNextModalOpens([=](QWidget& modal) {
        auto* box = qobject_cast<CAboutBox*>(&modal);
        if (!box)
            return;
        seen->opened = true;
        seen->caption = box->windowTitle();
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
        seen->modal = box->isModal() && QApplication::activeModalWidget() == box;
        QTest::keyClick(box, key);
    });
}

QMenu* OpenWindowMenuByRightClick(QWidget& receiver)
{
    QMenu* shown = nullptr;
    QTimer::singleShot(0, [&] {
        shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (shown)
            shown->close();
    });
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), receiver.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&receiver, &click);
    return shown;
}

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
        QCOMPARE(seen.texts.size(), 3);
        QVERIFY(seen.pictureFillsItsFrame);
        QVERIFY(!seen.anythingTakesFocus);
        QVERIFY(seen.modal);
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
        menu->actions().last()->trigger();
        QVERIFY(seen.opened);
    }

    void systemCommandsDispatchOnTheirHighBits_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<bool>("opensTheBox");
        QTest::newRow("0x0010") << 0x0010 << true;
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
        if (opensTheBox)
            CloseNextAboutBox(&seen, Qt::Key_Escape);
        receiver.OnSysCommand(command);
        QCOMPARE(seen.opened, opensTheBox);
        QVERIFY(receiver.isVisible());
    }

    void closeEntryIsTheCloseRequest()
    {
        ObservedReceiver receiver;
        Soon([&] { receiver.OnSysCommand(WindowCommand::Close); });
        QCOMPARE(receiver.exec(), int(QDialog::Rejected));
    }

    void aboutBoxDuringAReceptionSuspendsItAndLosesNothing()
    {
        PtyPair line;
        TempPortMap portMap;
        portMap.Point("COM2", line.SlavePath());
        TempFolder folder;
        ObservedReceiver receiver;
        receiver.show();
        receiver.Item<QLineEdit>(PathField)->setText(QString::fromStdString(folder.Path("received.bin")));
        // Much more than a pseudo-terminal holds, so the sender must wait
        // for the reception to go on once the box has closed.
        const std::vector<unsigned char> data = PatternBytes(256 * 1024);
        receiver.SendWhenWaiting(line, Framed18(data));
        SeenAboutBox seen;
        QString statusWhileOpen;
        size_t statusesBefore = 0;
        receiver.onStatus = [&](const std::string& text) {
            if (text != "Reception: 2048/262144 Octets Recus")
                return;
            Soon([&] {
                statusesBefore = receiver.statuses.size();
                CloseNextAboutBox(&seen, Qt::Key_Escape);
                receiver.OnSysCommand(WindowCommand::About);
                statusWhileOpen = QString::fromStdString(receiver.statuses.back());
                QCOMPARE(receiver.statuses.size(), statusesBefore);
            });
        };
        receiver.Item<QPushButton>(ReceiveButton)->click();

        QVERIFY(seen.opened);
        QVERIFY(seen.modal);
        QVERIFY(statusWhileOpen.startsWith("Reception: "));
        QCOMPARE(receiver.StatusText(), QString("Termine"));
        QVERIFY(ReadWholeFile(folder.Path("received.bin")) == data);
    }
};

QTEST_MAIN(AboutBoxTest)
#include "AboutBoxTest.moc"
