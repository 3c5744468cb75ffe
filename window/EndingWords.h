#pragma once

#include "ReceptionResult.h"

#include <string>

// Everything a window says when a reception ends, worked out once from the
// result: the status line, the line under it, the message box of a failed
// destination and the desktop notice all take their words from here.
struct EndingWords {
    // The status line's new text ("Termine"); empty where it keeps its own.
    std::string status;
    // "65536 octets recus, fichier complet", or why the file is not whole.
    std::string outcome;
    // What the message box says of a destination that failed once written
    // to; empty for every other ending.
    std::string fileError;
    // The desktop notice's summary: "Reception terminee".
    std::string noticeSummary;
    // Whether the notice names the destination: every ending but a port
    // that did not open, which touched no file.
    bool noticeNamesFile = true;

    static EndingWords Of(const ReceptionResult& result);
};
