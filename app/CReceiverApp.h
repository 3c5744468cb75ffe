#pragma once

#include <QApplication>

// The application: its start-up shows the receiver window modally, and the
// program ends when that window closes.
class CReceiverApp : public QApplication {
public:
    CReceiverApp(int& argc, char** argv);

    // Runs the window; false, as nothing is left to do once it has closed.
    bool InitInstance();
};
