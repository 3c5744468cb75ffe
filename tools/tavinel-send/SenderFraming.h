#pragma once

#include "ReleaseFraming.h"

#include <cstdint>
#include <vector>

// The bytes a sender of `release` puts on the line before `count` data bytes.
std::vector<unsigned char> FramingHeader(ProtocolVariant release, uint32_t count);
// Every byte of a transfer of `dataBytes`: the framing and the data.
uint64_t TransferLength(ProtocolVariant release, uint64_t dataBytes);

inline constexpr uint64_t Count32Limit = 0xFFFFFFFFu;

enum class SizeVerdict { Fits, OverDialogLimit, OverCount32 };

// Whether a file of `size` bytes can be sent as `release`. The receiver's
// byte-count dialog bounds what it can receive from the releases whose
// framing carries no count; `allowLarge` lifts that limit, never the 32-bit
// count's.
SizeVerdict CheckFileSize(ProtocolVariant release, uint64_t size, bool allowLarge);
