#include "CReceiverApp.h"

#include "CReceiverDlg.h"
#include "ProcessSignals.h"
#include "QtTranslations.h"

#include <QIcon>

CReceiverApp::CReceiverApp(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationVersion(TAVINEL_VERSION);
    // Wayland desktops find the menu entry, and so the icon, by this id; X11
    // ones by the window class, which Qt takes from the executable's name.
    setDesktopFileName("org.tavinel.receiver");
    setWindowIcon(QIcon(":/icons/tavinel.png"));
    InstallQtTranslations(*this);
    IgnoreWriteFailureSignals();
}

bool CReceiverApp::InitInstance()
{
    CReceiverDlg receiver;
    const CloseRequestSignals closeOnSignal(receiver);
    receiver.exec();
    return false;
}
