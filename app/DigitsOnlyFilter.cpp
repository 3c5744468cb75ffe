/*
 * Filters typed input before the field sees it, whether it comes as key presses or as an input
 * method's committed text; returning true swallows the event whole.
 */
#include "DigitsOnlyFilter.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

namespace {

bool HasTypedNonDigit(const QString& text)
{
    for (const QChar c : text) {
        // Backspace and Enter carry control characters as their text, so unprintable ones must
        // pass.
        if (c.isPrint() && (c < u'0' || c > u'9'))
            return true;
    }
    return false;
}

bool IsShortcut(const QKeyEvent& key)
{
    return key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

} // namespace

bool DigitsOnlyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        return !IsShortcut(key) && HasTypedNonDigit(key.text());
    }
    if (event->type() == QEvent::InputMethod)
        return HasTypedNonDigit(static_cast<const QInputMethodEvent&>(*event).commitString());
    return QObject::eventFilter(watched, event);
}
