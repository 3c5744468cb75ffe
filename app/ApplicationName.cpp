/*
 * Names the program after its running executable, cutting only at the last dot: a.b.exe gives a.b.
 */
#include "ApplicationName.h"

#include <QCoreApplication>
#include <QFileInfo>

QString ApplicationName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}
