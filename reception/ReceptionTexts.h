#pragma once

#include "ReceptionResult.h"

#include <cstdint>
#include <string>

// The status line's texts during a reception, exactly as the user sees them.
namespace ReceptionText {
inline constexpr const char* OpeningPort = "Ouverture du port de communication...";
inline constexpr const char* PortError = "Erreur d'ouverture du port de communication";
inline constexpr const char* FileCreationError = "Erreur de creation du fichier";
inline constexpr const char* WaitingVersion18 = "Attente de la communication... (Version 1.8)";
inline constexpr const char* WaitingVersion17 = "Attente de l'envoi de donnees... (Version 1.7)";
inline constexpr const char* WaitingVersion16 = "Attente de l'envoi de donnees... (Version 1.6)";
inline constexpr const char* ReceivingSize = "Reception de la taille du fichier...";
inline constexpr const char* ReceivingData = "Reception des donnees...";
inline constexpr const char* ProgressPrefix = "Reception: ";
inline constexpr const char* ProgressSeparator = "/";
inline constexpr const char* ProgressSuffix = " Octets Recus";
inline constexpr const char* ReceivedCountSuffix = " octets";
inline constexpr const char* Finished = "Termine";
inline constexpr const char* ReadError = "Erreur de reception";
} // namespace ReceptionText

// The status line's texts made of numbers, and the one an ending leaves.
namespace ReceptionText {
// "Reception: 1024/10000 Octets Recus"
std::string Progress(uint64_t sequence, uint32_t count);
// "10000 octets", on the byte-count button once a 1.8 sender sent it.
std::string ReceivedCount(uint32_t count);
// What the status line reads once a reception has ended; empty where the
// ending leaves it as it was (a failed write, which a message box reports).
std::string Ending(ReceptionEnding ending);
} // namespace ReceptionText
