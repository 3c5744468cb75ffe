#pragma once

#include "ReceptionResult.h"

#include <QString>

// What the desktop notification of an ending says, and whose it is, in the
// words of resources/strings/ending-notice.json and of the outcome line.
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

    static EndingNoticeText Of(const ReceptionResult& result, const QString& destinationPath);
};
