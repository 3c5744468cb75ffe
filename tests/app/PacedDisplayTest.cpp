/*
 * Checks when a PacedDisplay passes counts, positions and phases on to a label and a progress bar.
 * The tests mostly read the widgets back straight after the calls, with no turn of the event loop
 * between, which separates what is shown at once from what is held. PaintedTexts filters the
 * label's events to tell a text that was painted from one that was merely set. The last test runs
 * from a table of ranges and checks the scaling instead of the timing.
 */
#include "PacedDisplay.h"

#include <QLabel>
#include <QProgressBar>
#include <QtTest>

namespace {

// The texts a label had each time it was painted.
class PaintedTexts : public QObject {
public:
    explicit PaintedTexts(QLabel& label) : label(label) { label.installEventFilter(this); }
    QStringList texts;

    bool eventFilter(QObject*, QEvent* event) override
    {
        // The filter runs before the label handles the event, so this is the text about to be
        // drawn.
        if (event->type() == QEvent::Paint)
            texts.append(label.text());
        // False passes the event on; true would keep the label from painting.
        return false;
    }

private:
    QLabel& label;
};

} // namespace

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
        display.SetCount(1024, 10000);
        QCOMPARE(status.text(), QString("Reception: 1024/10000 Octets Recus"));
        QCOMPARE(progress.value(), 1024);

        display.SetPosition(2048);
        display.SetCount(2048, 10000);
        display.SetPosition(3072);
        display.SetCount(3072, 10000);
        // Still the first count, as no events have been processed since; QTRY_COMPARE then runs
        // the event loop until the text changes or its timeout ends.
        QCOMPARE(status.text(), QString("Reception: 1024/10000 Octets Recus"));
        QTRY_COMPARE(status.text(), QString("Reception: 3072/10000 Octets Recus"));
        QCOMPARE(progress.value(), 3072);
    }

    // Within one frame: the count is held, each phase is painted as it
    // comes, with the count that waited before it.
    void phaseIsPaintedAtOnceWhileCountsArePaced()
    {
        QWidget window;
        auto* status = new QLabel(&window);
        status->resize(300, 30);
        auto* progress = new QProgressBar(&window);
        progress->setRange(0, 10000);
        window.show();
        // A label not yet on screen gets no paint events to record.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        PaintedTexts painted(*status);
        PacedDisplay display(status, progress);

        display.ShowPhase("Ouverture du port de communication...");
        // No event loop runs between the two lines, so the paint must have happened inside
        // ShowPhase().
        QCOMPARE(painted.texts.last(), QString("Ouverture du port de communication..."));
        display.ShowPhase("Attente de la communication... (Version 1.8)");
        QCOMPARE(painted.texts.last(), QString("Attente de la communication... (Version 1.8)"));
        display.ShowPhase("Reception des donnees...");
        display.SetPosition(1024);
        display.SetCount(1024, 10000);
        QCOMPARE(status->text(), QString("Reception des donnees..."));
        display.SetPosition(2048);
        display.ShowPhase("Termine");
        QCOMPARE(painted.texts.last(), QString("Termine"));
        // The position held with the count reaches the bar along with the phase, though that
        // count's text is never painted.
        QCOMPARE(progress->value(), 2048);
        QVERIFY(!painted.texts.contains("Reception: 1024/10000 Octets Recus"));
    }

    void flushShowsWhatWaitsAtOnce()
    {
        QLabel status;
        QProgressBar progress;
        progress.setRange(0, 10000);
        PacedDisplay display(&status, &progress);
        display.SetCount(1024, 10000);
        display.SetCount(2048, 10000);
        // Differs from the count, so the bar's value can only come from this call.
        display.SetPosition(5);
        display.Flush();
        QCOMPARE(status.text(), QString("Reception: 2048/10000 Octets Recus"));
        QCOMPARE(progress.value(), 5);
    }

    // A count of up to 32 bits on a bar that counts in int: the bar's
    // position keeps the same share of its range.
    void scalesCountsBeyondTheBarsRange_data()
    {
        QTest::addColumn<uint32_t>("upper");
        QTest::addColumn<uint32_t>("position");
        QTest::addColumn<int>("shownMaximum");
        QTest::addColumn<int>("shownPosition");
        QTest::newRow("within int") << 10000u << 5000u << 10000 << 5000;
        // A maximum of 1, since QProgressBar shows a busy indicator when both ends of its range
        // are 0.
        QTest::newRow("nothing to count") << 0u << 0u << 1 << 0;
        QTest::newRow("the largest int") << 2147483647u << 2147483647u << 2147483647 << 2147483647;
        // One more than an int holds, so both numbers are halved: 1073741824 of 2147483648 becomes
        // 536870912 of 1073741824, still half.
        QTest::newRow("just above int") << 2147483648u << 1073741824u << 1073741824 << 536870912;
        QTest::newRow("the largest count") << 4294967295u << 4294967295u << 2147483647 << 2147483647;
    }

    void scalesCountsBeyondTheBarsRange()
    {
        QFETCH(uint32_t, upper);
        QFETCH(uint32_t, position);
        QFETCH(int, shownMaximum);
        QFETCH(int, shownPosition);
        QLabel status;
        QProgressBar progress;
        PacedDisplay display(&status, &progress);

        display.SetRange(upper);
        display.SetPosition(position);
        display.Flush();

        QCOMPARE(progress.minimum(), 0);
        QCOMPARE(progress.maximum(), shownMaximum);
        QCOMPARE(progress.value(), shownPosition);
    }
};

QTEST_MAIN(PacedDisplayTest)
#include "PacedDisplayTest.moc"
