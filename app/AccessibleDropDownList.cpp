/*
 * Presents a combo box to assistive technology as a control that also has a read-only text. The
 * text answers are taken from the box's current text at the time of the call, so nothing needs
 * refreshing when the selection changes. A client reaches them through interface_cast(), and
 * requests not handled here go on to QAccessibleWidget.
 */
#include "AccessibleDropDownList.h"

#include <QAbstractItemView>
#include <QComboBox>

AccessibleDropDownList::AccessibleDropDownList(QComboBox* list) : QAccessibleWidget(list, QAccessible::ComboBox)
{
}

QComboBox* AccessibleDropDownList::List() const
{
    return static_cast<QComboBox*>(widget());
}

void* AccessibleDropDownList::interface_cast(QAccessible::InterfaceType type)
{
    // The cast must name the base: the caller reads the void pointer as a
    // QAccessibleTextInterface, and that second base need not share the object's address.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

// Shown, not set: a name of its own would hide the current item.
QString AccessibleDropDownList::text(QAccessible::Text kind) const
{
    if (kind == QAccessible::Name || kind == QAccessible::Value)
        return List()->currentText();
    return QAccessibleWidget::text(kind);
}

QAccessible::State AccessibleDropDownList::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.expandable = true;
    state.expanded = List()->view()->isVisible();
    state.collapsed = !state.expanded;
    return state;
}

QStringList AccessibleDropDownList::actionNames() const
{
    return QStringList{pressAction()} + QAccessibleWidget::actionNames();
}

void AccessibleDropDownList::doAction(const QString& actionName)
{
    if (actionName == pressAction())
        List()->showPopup();
    else
        QAccessibleWidget::doAction(actionName);
}

QString AccessibleDropDownList::text(int startOffset, int endOffset) const
{
    // mid() takes a length, not an end: for "115200 bps", offsets 0 and 6 give "115200". An end
    // beyond the text is cut at its last character.
    return List()->currentText().mid(startOffset, endOffset - startOffset);
}

int AccessibleDropDownList::characterCount() const
{
    return static_cast<int>(List()->currentText().size());
}

int AccessibleDropDownList::cursorPosition() const
{
    return 0;
}

void AccessibleDropDownList::setCursorPosition(int)
{
}

void AccessibleDropDownList::selection(int, int* startOffset, int* endOffset) const
{
    *startOffset = 0;
    *endOffset = 0;
}

int AccessibleDropDownList::selectionCount() const
{
    return 0;
}

void AccessibleDropDownList::addSelection(int, int)
{
}

void AccessibleDropDownList::removeSelection(int)
{
}

void AccessibleDropDownList::setSelection(int, int, int)
{
}

QRect AccessibleDropDownList::characterRect(int) const
{
    return {};
}

int AccessibleDropDownList::offsetAtPoint(const QPoint&) const
{
    return -1;
}

void AccessibleDropDownList::scrollToSubstring(int, int)
{
}

// Whatever offset is asked about, one run without attributes covers the whole text.
QString AccessibleDropDownList::attributes(int, int* startOffset, int* endOffset) const
{
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}
