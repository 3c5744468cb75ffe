#pragma once

#include "ReceptionSettings.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// How a sender of one release frames its transfer: leading bytes of any
// value, then, in 1.8 only, the data byte count; then the data bytes.
struct ReleaseFraming {
    ProtocolVariant variant;
    // As the window's release list names it.
    const char* name;
    // As the sender's command line names it.
    const char* number;
    size_t leadingBytes;
    bool countFollows;
    // The status text while the reception waits for the sender.
    const char* waitingText;
    // The one speed the release runs at; 0 where the user chooses.
    uint32_t fixedSpeed;
};

// The count that follows the leading bytes: 32 bits, least significant byte first.
inline constexpr size_t CountBytes = 4;
using CountField = std::array<unsigned char, CountBytes>;
uint32_t CountFrom(const CountField& field);
CountField CountFieldOf(uint32_t count);

// Every release, in the window's list order.
std::span<const ReleaseFraming> Releases();
const ReleaseFraming& FramingOf(ProtocolVariant variant);
std::optional<ProtocolVariant> VariantNamed(std::string_view name);
std::optional<ProtocolVariant> VariantNumbered(std::string_view number);

// The bytes ahead of the data.
size_t FramingLength(ProtocolVariant variant);
// The speed a reception of `variant` starts at: its fixed one, or the fastest.
uint32_t DefaultLineSpeed(ProtocolVariant variant);
