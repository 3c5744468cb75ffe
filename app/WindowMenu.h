#pragma once

#include <QKeySequence>
#include <QObject>
#include <functional>

class QMenu;
class QPoint;
class QWidget;

// Linux desktops keep their window menus to themselves: this one stands in
// for the system menu of `window`. It opens on a right click the window
// passes on and on Alt+Space, and hands each entry's command to `onCommand`.
class WindowMenu : public QObject {
public:
    WindowMenu(QWidget& window, std::function<void(int command)> onCommand);

    // The entry's shortcut works whether the menu is open or not.
    void AddEntry(const QString& text, int command, const QKeySequence& shortcut = {});
    void AddSeparator();
    void ShowAt(const QPoint& where);

private:
    QWidget& window;
    QMenu* menu;
    std::function<void(int command)> onCommand;
};
