#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

class LineIntake;

// Empties a reception's line into its intake whenever the window's event
// loop runs, the loops of boxes and menus opened meanwhile included, until
// the intake wants nothing more. The port's notifier fires only for a line
// that has bytes or has hung up, and each firing takes what is there or ends
// the watch, so no loop can spin on it. While bytes trickle in, a timer looks
// at the line instead, so that a chunk every millisecond costs ten wake-ups a
// second rather than a thousand; the window's own events (Stop, a close
// request) still wake the loop at once.
class LineWatch : public QObject {
public:
    LineWatch(int port, LineIntake& intake);

private:
    void OnReadable();
    void OnTick();
    bool Trickling(size_t taken);
    void Follow(bool trickling);

    LineIntake& intake;
    QSocketNotifier readable;
    QTimer tick;
    QElapsedTimer sinceTake;
};
