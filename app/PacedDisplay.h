#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

class QLabel;
class QProgressBar;

// Shows the status text and the progress position at most once per frame.
// A fast line brings a progress step every few microseconds, and painting
// each one would cost more than receiving it; the latest values are shown
// when the frame ends, so nothing the user should see is left out.
class PacedDisplay : public QObject {
public:
    PacedDisplay(QLabel* status, QProgressBar* progress);

    void SetText(const QString& text);
    // A position comes with the status text that follows it, and shows with it.
    void SetPosition(int position);
    // Shows what waits at once: before a change that bypasses the pacing,
    // and when a reception returns.
    void Flush();

private:
    void ShowWhenDue();

    QLabel* status;
    QProgressBar* progress;
    QString text;
    int position = 0;
    bool textWaiting = false;
    bool positionWaiting = false;
    QElapsedTimer sinceShown;
    QTimer frameEnd;
};
