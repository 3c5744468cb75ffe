#include "CReceiverApp.h"

#include "CReceiverDlg.h"
#include "QtTranslations.h"

#include <QIcon>

CReceiverApp::CReceiverApp(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationVersion(TAVINEL_VERSION);
    setDesktopFileName("tavinel");
    setWindowIcon(QIcon(":/icons/tavinel.png"));
    InstallQtTranslations(*this);
}

bool CReceiverApp::InitInstance()
{
    CReceiverDlg receiver;
    receiver.exec();
    return false;
}
