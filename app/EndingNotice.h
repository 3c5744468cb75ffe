#pragma once

#include "DesktopNotifier.h"
#include "EndingWords.h"

#include <QString>

class QWidget;

// Makes the end of a reception noticed by a user who is looking elsewhere:
// while the window is not the active one (behind another, minimised), an
// ending asks the desktop for attention to the window and shows a desktop
// notification saying how it ended. A user at the window sees it there;
// a window no longer shown (closed during the reception) asks for nothing.
class EndingNotice {
public:
    explicit EndingNotice(QWidget& window) : window(window) {}

    void Ended(const EndingWords& words, const QString& destinationPath);

private:
    bool UserIsAtTheWindow() const;

    QWidget& window;
    DesktopNotifier notifier;
};
