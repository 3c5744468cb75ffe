#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>

class QLabel;
class QProgressBar;

// Shows the status text and the progress position at most four times a
// second, enough for a person to follow the count (a last value waits at
// most a tenth of a second more). A fast line brings a
// progress step every few microseconds, and even a serial line's ten or so a
// second would cost more to paint than to receive; the latest values are
// shown when the frame ends, so nothing the user should see is left out.
// Only the counts are paced: each phase's text is painted as it comes.
class PacedDisplay : public QObject {
public:
    PacedDisplay(QLabel* status, QProgressBar* progress);

    // A progress count, byte `sequence` of `count`: held to the frame rate.
    // Its text is made only when shown: a fast line brings a thousand counts
    // a MiB, of which four a second are painted.
    void SetCount(uint64_t sequence, uint32_t count);
    // A new phase (opening, waiting, the count, the data, an ending): shown
    // and painted at once, with whatever waits, so that no phase is skipped
    // and none shows after what follows it.
    void ShowPhase(const QString& text);
    // The bar's range, from 0 to `upper`, set at once.
    void SetRange(uint32_t upper);
    // A position comes with the status text that follows it, and shows with it.
    void SetPosition(uint32_t position);
    // Shows what waits at once: before a change that bypasses the pacing,
    // and when a reception returns.
    void Flush();

private:
    void ShowWhenDue();

    QLabel* status;
    QProgressBar* progress;
    // The bar counts in int; counts above that are shown halved as often as
    // needed.
    int progressShift = 0;
    QString text;
    uint64_t countSequence = 0;
    uint32_t countTotal = 0;
    // A count waits to be shown, its text not made yet.
    bool countWaiting = false;
    int position = 0;
    bool textWaiting = false;
    bool positionWaiting = false;
    QElapsedTimer sinceShown;
    QTimer frameEnd;
};
