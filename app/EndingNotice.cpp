/*
 * Decides whether an ending needs pointing out, then raises the window alert and passes the
 * notifier a notice made from the ending's words and path.
 */
#include "EndingNotice.h"

#include "EndingNoticeText.h"

#include <QApplication>
#include <QWidget>

void EndingNotice::Ended(const EndingWords& words, const QString& destinationPath)
{
    // A window closed meanwhile has nothing more to show.
    if (!window.isVisible() || UserIsAtTheWindow())
        return;
    QApplication::alert(&window);
    notifier.Show(EndingNoticeText::Of(words, destinationPath));
}

bool EndingNotice::UserIsAtTheWindow() const
{
    return window.isActiveWindow() && !window.isMinimized();
}
