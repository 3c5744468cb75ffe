#include "PacedDisplay.h"

#include "DisplayPace.h"
#include "ReceptionTexts.h"

#include <QLabel>
#include <QProgressBar>
#include <algorithm>
#include <climits>

namespace {
constexpr int FrameMilliseconds = static_cast<int>(DisplayPace::Frame.count());
constexpr int LateMilliseconds = static_cast<int>(DisplayPace::Late.count());
}

PacedDisplay::PacedDisplay(QLabel* status, QProgressBar* progress)
    : status(status), progress(progress)
{
    // At a fixed size, a label's new text has nothing to tell the window's
    // layout: each count then posts one event fewer, and wakes the event
    // loop once less.
    status->setFixedSize(status->size());
    frameEnd.setSingleShot(true);
    connect(&frameEnd, &QTimer::timeout, this, &PacedDisplay::Flush);
}

void PacedDisplay::SetCount(uint64_t sequence, uint32_t count)
{
    countSequence = sequence;
    countTotal = count;
    countWaiting = true;
    ShowWhenDue();
}

void PacedDisplay::ShowPhase(const QString& newText)
{
    text = newText;
    textWaiting = true;
    countWaiting = false;
    Flush();
    // One paint pass for both: a repaint paints whatever else waits too.
    progress->update();
    status->repaint();
}

void PacedDisplay::SetRange(uint32_t upper)
{
    // A waiting position was scaled with the old shift, so it is shown before the shift changes.
    Flush();
    progressShift = 0;
    // An upper of 3,000,000,000 is above INT_MAX (2,147,483,647): the shift becomes 1 and the bar
    // runs to 1,500,000,000.
    while ((upper >> progressShift) > static_cast<uint32_t>(INT_MAX))
        ++progressShift;
    // A range of 0 to 0 would make the bar a busy indicator.
    progress->setRange(0, std::max(1, static_cast<int>(upper >> progressShift)));
}

void PacedDisplay::SetPosition(uint32_t newPosition)
{
    position = static_cast<int>(newPosition >> progressShift);
    positionWaiting = true;
}

void PacedDisplay::ShowWhenDue()
{
    // The clock is invalid until the first Flush, so the first text shows at once.
    if (!sinceShown.isValid() || sinceShown.elapsed() >= FrameMilliseconds)
        Flush();
    else if (!frameEnd.isActive())
        frameEnd.start(FrameMilliseconds + LateMilliseconds - static_cast<int>(sinceShown.elapsed()));
}

void PacedDisplay::Flush()
{
    frameEnd.stop();
    if (countWaiting) {
        text = QString::fromStdString(ReceptionText::Progress(countSequence, countTotal));
        textWaiting = true;
    }
    if (textWaiting)
        status->setText(text);
    if (positionWaiting)
        progress->setValue(position);
    textWaiting = positionWaiting = countWaiting = false;
    sinceShown.start();
}
