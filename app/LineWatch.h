#pragma once

#include "LinePace.h"

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

class LineIntake;

// Empties a reception's line into its intake whenever the window's event
// loop runs, the loops of boxes and menus opened meanwhile included, until
// the intake wants nothing more. The port's notifier fires only for a line
// that has bytes or has hung up, and each firing takes what is there or ends
// the watch, so no loop can spin on it. While bytes trickle in, a timer looks
// at the line instead (see LinePace); the window's own events (Stop, a close
// request) still wake the loop at once.
//
// While the reception goes on, the intake holds at most its flow bound; in
// the loop of a box or menu opened meanwhile, which holds the reception up,
// at most its held bound. Past the bound the driver's queue and the line's
// flow control hold the sender.
class LineWatch : public QObject {
public:
    LineWatch(int port, LineIntake& intake);

    // Called from the reception's own loop turns: it may have used bytes,
    // making room for more.
    void Resume();

private:
    void Look();
    bool HeldUp() const;
    size_t Bound() const;
    void Follow();

    LineIntake& intake;
    LinePace pace;
    // The event loop nesting of the reception's own turns; a deeper loop is
    // a box or menu's.
    const int receptionLoopLevel;
    QSocketNotifier readable;
    QTimer tick;
};
