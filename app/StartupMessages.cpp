/*
 * Installs a Qt message handler for the object's lifetime, which queues ordinary messages and ends
 * the process on a fatal one. The destructor restores the earlier handler, then prints the queue
 * to stderr in order.
 */
#include "StartupMessages.h"

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

QtMessageHandler previousHandler = nullptr;
std::vector<QString> heldMessages;

void NoDisplay()
{
    const char* display = std::getenv("DISPLAY");
    std::fprintf(stderr,
                 "tavinel : impossible d'ouvrir l'affichage graphique (DISPLAY=%s) ; "
                 "lancez le programme depuis une session de bureau.\n",
                 display && *display ? display : "non defini");
    // Ends the process without returning to Qt, which would abort after a fatal message; no
    // destructors run, so held messages are not printed.
    std::_Exit(1);
}

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg)
        NoDisplay();
    heldMessages.push_back(qFormatLogMessage(type, context, message));
}

} // namespace

StartupMessages::StartupMessages()
{
    previousHandler = qInstallMessageHandler(HoldMessage);
}

StartupMessages::~StartupMessages()
{
    qInstallMessageHandler(previousHandler);
    for (const QString& message : heldMessages)
        std::fprintf(stderr, "%s\n", qPrintable(message));
    heldMessages.clear();
}
