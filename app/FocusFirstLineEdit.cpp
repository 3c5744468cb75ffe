/*
 * Filters accessibility events during the base class's focus-in: caret and selection events of the
 * field taking the focus are dropped, others pass on. Two file-level variables hand the field and
 * the earlier handler to the filter.
 */
#include "FocusFirstLineEdit.h"

#include <QAccessible>

namespace {

QObject* fieldTakingFocus = nullptr;
QAccessible::UpdateHandler usualHandler = nullptr;

void HoldBackCaretEvents(QAccessibleEvent* event)
{
    const QAccessible::Event type = event->type();
    if (event->object() == fieldTakingFocus
        && (type == QAccessible::TextCaretMoved || type == QAccessible::TextSelectionChanged))
        return;
    // The usual handler is none: Qt then hands the event to the desktop.
    QAccessible::installUpdateHandler(usualHandler);
    // With the filter still installed, this call would come straight back here and recurse without
    // end.
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(HoldBackCaretEvents);
}

} // namespace

void FocusFirstLineEdit::focusInEvent(QFocusEvent* event)
{
    fieldTakingFocus = this;
    usualHandler = QAccessible::installUpdateHandler(HoldBackCaretEvents);
    QLineEdit::focusInEvent(event);
    QAccessible::installUpdateHandler(usualHandler);
    fieldTakingFocus = nullptr;
}
