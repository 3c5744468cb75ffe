#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The byte counts a user may ask for.
inline constexpr int32_t ByteCountMinimum = 0;
inline constexpr int32_t ByteCountMaximum = 1048576;

// Reads the byte-count field's text as a decimal integer, the way the
// receiver always has: only the first 31 characters count, blanks and tabs
// around the number are ignored, a sign is allowed, a number beyond 32 bits
// reads as the nearest 32-bit limit, a zero must be written starting with the
// digit 0, and anything else left over makes the text no number at all.
// `fieldText` is ASCII-compatible (UTF-8): any non-ASCII character among the
// first 31 makes the text no number, whatever its encoded length.
std::optional<int32_t> ReadByteCount(std::string_view fieldText);

bool ByteCountInRange(int32_t count);
