/*
 * One index walks the first 31 characters through blanks, a sign, digits and blanks again, and the
 * text is a number only if that walk ends exactly at its end.
 */
#include "StraightforwardReading.h"

#include <algorithm>
#include <limits>

namespace {

constexpr std::size_t Window = 31;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

__int128 ClampedTo32Bits(__int128 value)
{
    return std::clamp<__int128>(value, std::numeric_limits<int32_t>::min(),
                                std::numeric_limits<int32_t>::max());
}

} // namespace

std::optional<int32_t> StraightforwardReading(std::string_view fieldText)
{
    const std::string_view text = fieldText.substr(0, Window);
    std::size_t at = 0;
    while (at < text.size() && IsBlank(text[at]))
        ++at;
    // Tested before the sign is skipped, so "00" reads as 0 while "+0" and "-0" end as no number.
    const bool writtenWithZero = at < text.size() && text[at] == '0';

    int sign = 1;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        sign = text[at++] == '-' ? -1 : 1;

    // 31 digits fit in an __int128 many times over: no clamping while adding.
    __int128 magnitude = 0;
    const std::size_t firstDigit = at;
    while (at < text.size() && IsDigit(text[at]))
        magnitude = magnitude * 10 + (text[at++] - '0');
    if (at == firstDigit)
        return std::nullopt;

    while (at < text.size() && IsBlank(text[at]))
        ++at;
    if (at != text.size())
        return std::nullopt;

    // The sign is applied before the clamp because the two limits differ: "-2147483648" is kept,
    // but "2147483648" becomes 2147483647.
    const __int128 value = ClampedTo32Bits(sign * magnitude);
    if (value == 0 && !writtenWithZero)
        return std::nullopt;
    return static_cast<int32_t>(value);
}
