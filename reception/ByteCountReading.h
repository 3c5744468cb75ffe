#pragma once

#include "ReceptionSettings.h"

#include <cstdint>
#include <optional>
#include <string_view>

// Reads the byte-count field's text as a decimal integer, the way the
// receiver always has: only the first 31 characters count, blanks and tabs
// around the number are ignored, a sign is allowed, a number beyond 32 bits
// reads as the nearest 32-bit limit, a zero must be written starting with the
// digit 0, and anything else left over makes the text no number at all.
// `fieldText` is ASCII-compatible (UTF-8): any non-ASCII character among the
// first 31 makes the text no number, whatever its encoded length.
std::optional<int32_t> ReadByteCount(std::string_view fieldText);

bool ByteCountInRange(int32_t count);
