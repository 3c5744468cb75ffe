/*
 * Looks in Qt's translations folder for the given locale, then for French, and installs what it
 * finds.
 */
#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool LoadQtTranslations(QTranslator& translator, const QLocale& locale)
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    return translator.load(locale, "qtbase", "_", folder)
        || translator.load(QLocale(QLocale::French, QLocale::France), "qtbase", "_", folder);
}

void InstallQtTranslations(QCoreApplication& application)
{
    // Installing does not transfer ownership, so the application is made the parent and keeps the
    // translator alive.
    auto* translator = new QTranslator(&application);
    if (LoadQtTranslations(*translator, QLocale::system()))
        application.installTranslator(translator);
    else
        delete translator;
}
