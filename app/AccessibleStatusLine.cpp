/*
 * Names a status label by the text it currently shows, unless the widget has been given an
 * accessible name of its own.
 */
#include "AccessibleStatusLine.h"

#include <QLabel>

AccessibleStatusLine::AccessibleStatusLine(QLabel* line) : QAccessibleWidget(line, QAccessible::StatusBar)
{
}

QString AccessibleStatusLine::text(QAccessible::Text kind) const
{
    if (kind == QAccessible::Name && widget()->accessibleName().isEmpty())
        return static_cast<const QLabel*>(widget())->text();
    return QAccessibleWidget::text(kind);
}
