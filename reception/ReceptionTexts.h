#pragma once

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
