#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The byte-count field's reading rules written plainly, apart from the
// program's reader, so that a fuzzer can hold one against the other: the
// first 31 characters; blanks and tabs, an optional sign, digits, blanks and
// tabs, nothing else; the value clamped to 32 bits; a zero written as such.
std::optional<int32_t> StraightforwardReading(std::string_view fieldText);
