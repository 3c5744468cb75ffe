#pragma once

#include <cstdint>
#include <vector>

// The sender releases, numbered as the receiver's release list numbers them.
enum class Release { Tavinel18 = 0, Tavinel17 = 1, Tavinel16 = 2 };

// "1.8", "1.7" or "1.6".
const char* ReleaseNumber(Release release);

// The line speed a release runs at unless told otherwise: the receiver
// forces 1.6 to 38400 bps.
uint32_t DefaultSpeed(Release release);

// The bytes a sender of `release` puts on the line before `count` data bytes.
std::vector<unsigned char> FramingHeader(Release release, uint32_t count);
// Every byte of a transfer of `dataBytes`: the framing and the data.
uint64_t TransferLength(Release release, uint64_t dataBytes);

// The most the receiver's byte-count dialog accepts, which bounds what it can
// receive from 1.7 and 1.6, whose framing carries no count.
inline constexpr uint64_t DialogCountLimit = 1048576;
inline constexpr uint64_t Count32Limit = 0xFFFFFFFFu;

enum class SizeVerdict { Fits, OverDialogLimit, OverCount32 };

// Whether a file of `size` bytes can be sent as `release`; `allowLarge` lifts
// the byte-count dialog's limit, never the 32-bit count's.
SizeVerdict CheckFileSize(Release release, uint64_t size, bool allowLarge);
