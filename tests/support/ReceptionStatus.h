#pragma once

#include <cstdint>
#include <string>

// The status texts tests wait for and compare with, written out as the user
// reads them.

// One of the three "Attente..." texts: the reception has opened the line and
// waits for the sender, so a test's sender may start.
inline bool IsWaitingForSender(const std::string& status)
{
    return status == "Attente de la communication... (Version 1.8)"
        || status == "Attente de l'envoi de donnees... (Version 1.7)"
        || status == "Attente de l'envoi de donnees... (Version 1.6)";
}

inline std::string ProgressStatus(uint64_t received, uint64_t count)
{
    return "Reception: " + std::to_string(received) + "/" + std::to_string(count) + " Octets Recus";
}

inline bool IsProgressStatus(const std::string& status)
{
    return status.rfind("Reception: ", 0) == 0;
}
