#include "LineIntake.h"
#include "LineSender.h"
#include "LineWatch.h"
#include "PtyPair.h"
#include "SerialLink.h"
#include "TestBytes.h"
#include "TestFramer.h"

#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>
#include <QtTest>
#include <chrono>
#include <thread>

namespace {

using Bytes = std::vector<unsigned char>;

// A reception's line, its intake and the window's watch over it; the test
// plays the reception, using what the watch took at each turn of the loop.
struct WatchRig {
    WatchRig() : intake(link, FramingOf(ProtocolVariant::Tavinel18), 0)
    {
        if (!link.Open(line.SlavePath(), 115200, "SB 87"))
            qFatal("cannot open the test line");
        watch = std::make_unique<LineWatch>(link.Handle(), intake);
    }

    // One turn of the reception's loop: what is held goes to `received`,
    // then, while more is wanted, the loop sleeps until the watch wakes it.
    void Turn()
    {
        const auto held = intake.HeldData();
        received.insert(received.end(), held.begin(), held.end());
        intake.Use(intake.Held().size());
        if (!intake.Wanted())
            return;
        watch->Resume();
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        largestHeld = std::max(largestHeld, intake.Held().size());
    }

    // Turns until the whole transfer is received.
    void ReceiveAll()
    {
        while (intake.Wanted() || !intake.Held().empty())
            Turn();
    }

    PtyPair line;
    CSerialLink link;
    LineIntake intake;
    std::unique_ptr<LineWatch> watch;
    Bytes received;
    size_t largestHeld = 0;
};

// What woke the watch, in order: the line's notifier (an arrival) or its
// tick timer, as every object's events pass the application's filter.
class WakeRecorder : public QObject {
public:
    enum class By { Arrival, Tick };

    WakeRecorder() { QCoreApplication::instance()->installEventFilter(this); }
    ~WakeRecorder() override { QCoreApplication::instance()->removeEventFilter(this); }

    // How often the watch went from being woken one way to the other.
    int Switches(By from, By to) const
    {
        int switches = 0;
        for (size_t at = 1; at < wakes.size(); ++at)
            switches += wakes[at - 1] == from && wakes[at] == to;
        return switches;
    }

    std::vector<By> wakes;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::SockAct && qobject_cast<QSocketNotifier*>(watched))
            wakes.push_back(By::Arrival);
        const auto* timer = qobject_cast<QTimer*>(watched);
        if (event->type() == QEvent::Timer && timer && timer->interval() == LinePace::Tick.count())
            wakes.push_back(By::Tick);
        return false;
    }
};

} // namespace

class LineWatchTest : public QObject {
    Q_OBJECT

private slots:
    // Trickles and bursts in turn: each trickle is looked at by ticks, each
    // burst wakes the watch again, and every byte arrives.
    void pausesAndBurstsSwitchTheWatchBothWays()
    {
        constexpr int Cycles = 6;
        constexpr size_t Chunk = 16;
        constexpr int ChunksPerTrickle = 40;
        constexpr size_t BurstSize = 256 * 1024;
        const Bytes data = PatternBytes(Cycles * (ChunksPerTrickle * Chunk + BurstSize));
        const Bytes transfer = Framed18(data);
        WatchRig rig;
        WakeRecorder recorder;
        std::thread sender([&] {
            const std::atomic<bool> never = false;
            size_t sent = 0;
            const auto send = [&](size_t count) {
                sent += rig.line.Send(transfer.data() + sent, count, never);
            };
            send(transfer.size() - data.size());
            for (int cycle = 0; cycle < Cycles; ++cycle) {
                for (int chunk = 0; chunk < ChunksPerTrickle; ++chunk) {
                    send(Chunk);
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
                send(BurstSize);
            }
        });

        rig.ReceiveAll();
        sender.join();

        QVERIFY(rig.received == data);
        using By = WakeRecorder::By;
        const int ticksStarted = recorder.Switches(By::Arrival, By::Tick);
        const int wakingResumed = recorder.Switches(By::Tick, By::Arrival);
        QVERIFY2(ticksStarted >= Cycles, QByteArray::number(ticksStarted));
        QVERIFY2(wakingResumed >= Cycles, QByteArray::number(wakingResumed));
        // The last burst floods the line: the watch ends woken by arrivals.
        QVERIFY(!recorder.wakes.empty() && recorder.wakes.back() == By::Arrival);
        QVERIFY(rig.largestHeld <= LineIntake::FlowBound);
    }

    // A box's loop, deeper than the reception's, lets the watch take up to
    // the held bound and no further; the rest waits on the line, and once
    // the box has closed the reception gets every byte.
    void heldUpReceptionTakesUpToTheHeldBound()
    {
        const Bytes data = PatternBytes(LineIntake::HeldBound + 512 * 1024);
        WatchRig rig;
        LineSender sender(rig.line);
        sender.Start(Framed18(data));
        rig.Turn();

        QEventLoop box;
        size_t heldInBox = 0;
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, &box, [&] {
            heldInBox = std::max(heldInBox, rig.intake.Held().size());
            if (heldInBox >= LineIntake::HeldBound)
                box.quit();
        });
        look.start(10);
        box.exec();
        look.stop();

        QCOMPARE(rig.intake.Held().size(), LineIntake::HeldBound);
        QVERIFY(!rig.line.HungUp());
        QVERIFY(sender.Sent() < Framed18(data).size());
        rig.ReceiveAll();
        sender.WaitUntilSent();
        QVERIFY(rig.received == data);
    }
};

QTEST_MAIN(LineWatchTest)
#include "LineWatchTest.moc"
