/*
 * Builds a popup menu whose entries each pass their own number to one callback, and opens it at a
 * given point or, on Alt+Space, at the window's top left corner.
 */
#include "WindowMenu.h"

#include <QAction>
#include <QMenu>
#include <QShortcut>
#include <QWidget>
#include <utility>

WindowMenu::WindowMenu(QWidget& window, std::function<void(int command)> onCommand)
    : QObject(&window), window(window), menu(new QMenu(&window)), onCommand(std::move(onCommand))
{
    auto* menuKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), &window);
    connect(menuKey, &QShortcut::activated, this, [this] { ShowAt(this->window.mapToGlobal(QPoint(0, 0))); });
}

void WindowMenu::AddEntry(const QString& text, int command, const QKeySequence& shortcut)
{
    QAction* entry = menu->addAction(text, this, [this, command] { this->onCommand(command); });
    entry->setShortcut(shortcut);
    // The window holds the action too, so its shortcut fires while the menu is closed.
    window.addAction(entry);
}

void WindowMenu::AddSeparator()
{
    menu->addSeparator();
}

void WindowMenu::ShowAt(const QPoint& where)
{
    // Runs a nested event loop and returns once the menu has closed.
    menu->exec(where);
}
