#include "PacedDisplay.h"

#include <QLabel>
#include <QProgressBar>
#include <QtTest>

class PacedDisplayTest : public QObject {
    Q_OBJECT

private slots:
    void showsTheFirstAtOnceAndTheLatestOfABurstLater()
    {
        QLabel status;
        QProgressBar progress;
        progress.setRange(0, 10000);
        PacedDisplay display(&status, &progress);

        display.SetPosition(1024);
        display.SetText("Reception: 1024/10000 Octets Recus");
        QCOMPARE(status.text(), QString("Reception: 1024/10000 Octets Recus"));
        QCOMPARE(progress.value(), 1024);

        display.SetPosition(2048);
        display.SetText("Reception: 2048/10000 Octets Recus");
        display.SetPosition(3072);
        display.SetText("Reception: 3072/10000 Octets Recus");
        QCOMPARE(status.text(), QString("Reception: 1024/10000 Octets Recus"));
        QTRY_COMPARE(status.text(), QString("Reception: 3072/10000 Octets Recus"));
        QCOMPARE(progress.value(), 3072);
    }

    void flushShowsWhatWaitsAtOnce()
    {
        QLabel status;
        QProgressBar progress;
        progress.setRange(0, 10000);
        PacedDisplay display(&status, &progress);
        display.SetText("Reception des donnees...");
        display.SetText("Termine");
        display.SetPosition(5);
        display.Flush();
        QCOMPARE(status.text(), QString("Termine"));
        QCOMPARE(progress.value(), 5);
    }
};

QTEST_MAIN(PacedDisplayTest)
#include "PacedDisplayTest.moc"
