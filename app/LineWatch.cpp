#include "LineWatch.h"

#include "LineIntake.h"

namespace {

// Long enough that a trickle costs ten wake-ups a second, short enough that
// a driver's queue (4 KiB, 350 ms of the fastest serial line) stays far from
// full.
constexpr int TickMilliseconds = 100;
// Below this the line trickles: over five times the fastest serial line,
// and far below a line that floods.
constexpr double TrickleBytesPerSecond = 64 * 1024;

} // namespace

LineWatch::LineWatch(int port, LineIntake& intake)
    : intake(intake), readable(port, QSocketNotifier::Read)
{
    tick.setInterval(TickMilliseconds);
    connect(&readable, &QSocketNotifier::activated, this, &LineWatch::OnReadable);
    connect(&tick, &QTimer::timeout, this, &LineWatch::OnTick);
}

void LineWatch::OnReadable()
{
    Follow(Trickling(intake.Take()));
}

void LineWatch::OnTick()
{
    const size_t taken = intake.Take();
    // A tick that finds nothing hands the line back to the notifier, so
    // that a silent line costs no wake-up at all.
    Follow(taken > 0 && Trickling(taken));
}

// Whether `taken` bytes since the last take make a trickle; the first take
// never does.
bool LineWatch::Trickling(size_t taken)
{
    const double seconds = sinceTake.isValid() ? sinceTake.nsecsElapsed() / 1e9 : 0;
    const bool trickling = static_cast<double>(taken) < TrickleBytesPerSecond * seconds;
    sinceTake.start();
    return trickling;
}

// The notifier or the timer looks at the line, never both, and neither once
// the intake wants nothing more.
void LineWatch::Follow(bool trickling)
{
    const bool wanted = intake.Wanted();
    readable.setEnabled(wanted && !trickling);
    if (wanted && trickling) {
        if (!tick.isActive())
            tick.start();
    } else {
        tick.stop();
    }
}
