#include "LineWatch.h"

#include "LineIntake.h"

#include <QThread>

LineWatch::LineWatch(int port, LineIntake& intake)
    : intake(intake), receptionLoopLevel(QThread::currentThread()->loopLevel()),
      readable(port, QSocketNotifier::Read)
{
    tick.setInterval(LinePace::Tick);
    connect(&readable, &QSocketNotifier::activated, this, &LineWatch::Look);
    connect(&tick, &QTimer::timeout, this, &LineWatch::Look);
}

void LineWatch::Resume()
{
    Follow();
}

void LineWatch::Look()
{
    if (intake.Wanted() && intake.Held().size() < Bound()) {
        intake.Take(Bound());
        pace.Looked(intake.Taken(), LinePace::Clock::now());
    }
    Follow();
}

bool LineWatch::HeldUp() const
{
    return QThread::currentThread()->loopLevel() > receptionLoopLevel;
}

size_t LineWatch::Bound() const
{
    return HeldUp() ? LineIntake::HeldBound : LineIntake::FlowBound;
}

// The notifier or the timer looks at the line, never both, and neither once
// the intake wants nothing more. A box's loop would spin on a full intake,
// so the watch stops there until the reception's next turn; the reception's
// own turns use what is held, so the watch stays on for a box that may open
// from one of them.
void LineWatch::Follow()
{
    const bool full = intake.Held().size() >= Bound();
    const bool watching = intake.Wanted() && !(full && HeldUp());
    readable.setEnabled(watching && !pace.Ticking());
    if (!watching || !pace.Ticking())
        tick.stop();
    else if (!tick.isActive())
        tick.start();
}
