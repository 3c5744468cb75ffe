#pragma once

// The byte-count dialog's messages, exactly as the user sees them; its
// caption and button texts are in its template.
namespace ByteCountText {
inline constexpr const char* NotANumber = "Tapez un nombre entier.";
// %1 and %2: the lowest and highest count accepted.
inline constexpr const char* OutOfRange = "Tapez un nombre entier compris entre %1 et %2.";
} // namespace ByteCountText
