/*
 * Chooses, through a factory registered with Qt, which accessibility interface a widget gets: the
 * mark functions leave a role name in a dynamic property, and the factory reads it when Qt asks
 * for the widget's interface.
 */
#include "AccessibleRoles.h"

#include "AccessibleDropDownList.h"
#include "AccessibleStatusLine.h"

#include <QAccessible>
#include <QComboBox>
#include <QLabel>

namespace {

constexpr char RoleProperty[] = "tavinelAccessibleRole";
constexpr char ApplicationWindow[] = "applicationWindow";
constexpr char StatusLine[] = "statusLine";

QAccessibleInterface* InterfaceFor(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    const QString role = widget->property(RoleProperty).toString();
    if (role == ApplicationWindow)
        return new QAccessibleWidget(widget, QAccessible::Window);
    if (auto* line = qobject_cast<QLabel*>(widget); line && role == StatusLine)
        return new AccessibleStatusLine(line);
    // No mark is needed here: being a non-editable combo box is enough. An editable one falls
    // through to null, which leaves the choice to Qt's other factories.
    if (auto* list = qobject_cast<QComboBox*>(widget); list && !list->isEditable())
        return new AccessibleDropDownList(list);
    return nullptr;
}

} // namespace

void AccessibleRoles::Install()
{
    static bool installed = false;
    if (installed)
        return;
    QAccessible::installFactory(InterfaceFor);
    installed = true;
}

void AccessibleRoles::MarkApplicationWindow(QWidget& window)
{
    window.setProperty(RoleProperty, ApplicationWindow);
}

void AccessibleRoles::MarkStatusLine(QLabel& line)
{
    line.setProperty(RoleProperty, StatusLine);
}
