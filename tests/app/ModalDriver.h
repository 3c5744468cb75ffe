#pragma once

#include <QMessageBox>
#include <QString>
#include <functional>

class QWidget;

// Calls `act` with the next modal widget to open (a dialog, a message box),
// from inside that widget's own modal loop, so a test can drive it as a user
// would while the code under test is blocked in exec().
void WhenNextModalOpens(std::function<void(QWidget&)> act);

// What a user saw in a message box before pressing its OK button.
struct AnsweredMessage {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QWidget* owner = nullptr;
};

// Reads the message box and closes it with its OK button.
AnsweredMessage AnswerMessageBox(QWidget& modal);
