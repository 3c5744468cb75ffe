#pragma once

// The receiver window's own texts, exactly as the user sees them.
namespace ReceiverText {
inline constexpr const char* Idle = "En attente d'une commande";
inline constexpr const char* Receive = "Recevoir";
inline constexpr const char* Stop = "Stopper";
inline constexpr const char* UnknownSize = "Taille inconnue";
inline constexpr const char* ByteCountSuffix = " Octets";
inline constexpr const char* AllFilesFilter = "Tous (*)";
inline constexpr const char* Minimise = "Réduire";
inline constexpr const char* Close = "Fermer";
inline constexpr const char* HelpFailed = "Le démarrage de l'aide a échoué.";
} // namespace ReceiverText
