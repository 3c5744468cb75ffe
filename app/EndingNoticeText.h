#pragma once

#include "EndingWords.h"

#include <QString>

// What the desktop notification of an ending says, and whose it is: the
// program's name and icon from resources/strings/ending-notice.json, the
// ending's words from the window's.
struct EndingNoticeText {
    QString appName;
    QString icon;
    QString desktopEntry;
    // "Reception terminee : recu.bin", "Erreur d'ouverture du port de
    // communication"
    QString summary;
    // The outcome line: "65536 octets recus, fichier complet", or the bytes
    // received and the reason the file is incomplete, or why a port or a file
    // failed.
    QString body;

    static EndingNoticeText Of(const EndingWords& words, const QString& destinationPath);
};
