#pragma once

#include <QObject>
#include <deque>
#include <memory>

class QLabel;

// Tells a screen reader each phase a status line shows, with the outcome
// line under it, as it shows them and wherever the focus is. Each is sent
// with its own words, so that phases a fast line runs through within
// milliseconds are all told, each as it was.
class StatusAnnouncer {
public:
    StatusAnnouncer(QLabel& status, QLabel& outcome);

    // The status and outcome as they are now.
    void Announce();

private:
    QLabel& status;
    QLabel& outcome;
    // The latest announcements, which a screen reader may still be reading.
    std::deque<std::unique_ptr<QObject>> recent;
};
