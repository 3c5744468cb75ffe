#pragma once

#include <QAccessibleWidget>

class QLabel;

// A label that is the window's status bar, so that a screen reader's
// command to read the status finds it. Its name is the text shown, its
// description its purpose and the last outcome.
class AccessibleStatusLine : public QAccessibleWidget {
public:
    explicit AccessibleStatusLine(QLabel* line);

    QString text(QAccessible::Text kind) const override;
};
