#pragma once

class QCoreApplication;
class QLocale;
class QTranslator;

// Qt's own texts (the file chooser, the message boxes' buttons) in the
// user's language where Qt has a translation for it, otherwise in French,
// the language of the program's own texts. False when no translation of Qt
// is installed at all.
bool LoadQtTranslations(QTranslator& translator, const QLocale& locale);

// Loads them for the system's locale and installs them in the application.
void InstallQtTranslations(QCoreApplication& application);
