#pragma once

class QLabel;
class QWidget;

// What Qt's own interfaces leave a screen reader without: the main window
// reads as a passing dialog, a drop-down list's value is not heard, and a
// status line is a label like any other. A widget is marked before its first
// text is set: Qt asks for its interface, once and for good, as soon as a
// text is.
namespace AccessibleRoles {
// Once, before any window is built; later calls do nothing.
void Install();
void MarkApplicationWindow(QWidget& window);
void MarkStatusLine(QLabel& line);
} // namespace AccessibleRoles
