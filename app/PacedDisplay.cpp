#include "PacedDisplay.h"

#include <QLabel>
#include <QProgressBar>

namespace {
constexpr int FrameMilliseconds = 40;
}

PacedDisplay::PacedDisplay(QLabel* status, QProgressBar* progress)
    : status(status), progress(progress)
{
    frameEnd.setSingleShot(true);
    connect(&frameEnd, &QTimer::timeout, this, &PacedDisplay::Flush);
}

void PacedDisplay::SetText(const QString& newText)
{
    text = newText;
    textWaiting = true;
    ShowWhenDue();
}

void PacedDisplay::SetPosition(int newPosition)
{
    position = newPosition;
    positionWaiting = true;
}

void PacedDisplay::ShowWhenDue()
{
    if (!sinceShown.isValid() || sinceShown.elapsed() >= FrameMilliseconds)
        Flush();
    else if (!frameEnd.isActive())
        frameEnd.start(FrameMilliseconds - static_cast<int>(sinceShown.elapsed()));
}

void PacedDisplay::Flush()
{
    frameEnd.stop();
    if (textWaiting)
        status->setText(text);
    if (positionWaiting)
        progress->setValue(position);
    textWaiting = positionWaiting = false;
    sinceShown.start();
}
