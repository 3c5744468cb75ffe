/*
 * Answers accessibility queries for one announcement from the words stored at construction, while
 * its parent and rectangle are looked up from the line's widget at the time of the call.
 */
#include "AccessibleAnnouncement.h"

#include <QWidget>

AccessibleAnnouncement::AccessibleAnnouncement(QObject* anchor, QWidget* line, QString name, QString description)
    : QAccessibleObject(anchor), line(line), name(std::move(name)), description(std::move(description))
{
}

QAccessibleInterface* AccessibleAnnouncement::parent() const
{
    // The QPointer reads as null once the widget is destroyed, so a late query gets no parent and,
    // through rect(), an empty rectangle instead of following a dangling pointer.
    return line ? QAccessible::queryAccessibleInterface(line) : nullptr;
}

QAccessibleInterface* AccessibleAnnouncement::child(int) const
{
    return nullptr;
}

int AccessibleAnnouncement::childCount() const
{
    return 0;
}

int AccessibleAnnouncement::indexOfChild(const QAccessibleInterface*) const
{
    return -1;
}

QString AccessibleAnnouncement::text(QAccessible::Text kind) const
{
    if (kind == QAccessible::Name)
        return name;
    if (kind == QAccessible::Description)
        return description;
    return {};
}

QAccessible::Role AccessibleAnnouncement::role() const
{
    return QAccessible::Notification;
}

QAccessible::State AccessibleAnnouncement::state() const
{
    return {};
}

// Where the line it speaks for is.
QRect AccessibleAnnouncement::rect() const
{
    QAccessibleInterface* lineInterface = parent();
    return lineInterface ? lineInterface->rect() : QRect();
}
