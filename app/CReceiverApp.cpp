#include "CReceiverApp.h"

#include "CReceiverDlg.h"
#include "ProcessSignals.h"
#include "QtTranslations.h"

#include <QIcon>

CReceiverApp::CReceiverApp(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationVersion(TAVINEL_VERSION);
    setDesktopFileName("tavinel");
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
