#include "LineWatch.h"

#include "LineIntake.h"

namespace {

constexpr int TickMilliseconds = 10;
// Fewer bytes than this in one look is a trickle: a tick of the fastest
// serial line brings about 115.
constexpr size_t TrickleBytes = 1024;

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
    const bool soonAfterTheLast = sinceTake.isValid() && sinceTake.elapsed() < TickMilliseconds;
    const size_t taken = intake.Take();
    sinceTake.start();
    Follow(soonAfterTheLast && taken < TrickleBytes);
}

void LineWatch::OnTick()
{
    const size_t taken = intake.Take();
    if (taken > 0)
        sinceTake.start();
    // A tick that finds nothing hands the line back to the notifier, so
    // that a silent line costs no wake-up at all.
    Follow(taken > 0 && taken < TrickleBytes);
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
