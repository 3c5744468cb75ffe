#pragma once

#include <QHash>
#include <QWidget>

// The control `id` of a dialog built from its template, as the widget kind
// the code expects. A control missing from the template, or of another kind,
// is a build fault, so it stops the program rather than leave a null pointer.
template <typename Widget>
Widget* FindControl(const QHash<int, QWidget*>& controls, int id)
{
    auto* control = qobject_cast<Widget*>(controls.value(id));
    if (!control)
        qFatal("Dialog control %d is missing from its template or of another kind", id);
    return control;
}
