#include "DialogPlacement.h"

#include <QDialog>
#include <QScreen>
#include <QtGlobal>

namespace {

// Until it is first shown the dialog has no frame yet, so the owner's frame
// stands in for its own.
QSize FrameSize(const QDialog& dialog, const QWidget& owner)
{
    const QSize frame = dialog.frameGeometry().size();
    if (frame != dialog.size())
        return frame;
    return frame + owner.frameGeometry().size() - owner.size();
}

} // namespace

void CentreOverOwner(QDialog& dialog)
{
    const QWidget* owner = dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr;
    if (!owner)
        return;
    QRect frame(QPoint(), FrameSize(dialog, *owner));
    frame.moveCenter(owner->frameGeometry().center());
    const QRect area = owner->screen()->availableGeometry();
    frame.moveLeft(qBound(area.left(), frame.left(), area.right() + 1 - frame.width()));
    frame.moveTop(qBound(area.top(), frame.top(), area.bottom() + 1 - frame.height()));
    dialog.move(frame.topLeft());
}
