#pragma once

#include <QDialog>

// The program's name, version, legal notice and contact address. Made for
// each opening; it has no buttons and nothing takes the focus.
class CAboutBox : public QDialog {
    Q_OBJECT

public:
    explicit CAboutBox(QWidget* owner);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
