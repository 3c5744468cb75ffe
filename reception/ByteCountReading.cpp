#include "ByteCountReading.h"

#include <algorithm>

namespace {

// The field is read through a 32-character buffer, terminator included.
constexpr std::size_t ReadLength = 31;
constexpr uint64_t NegativeLimit = uint64_t{1} << 31;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string_view SkipBlanks(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    return text;
}

// Clamps to the 32-bit range the way strtol does where long has 32 bits.
int32_t Clamped(uint64_t magnitude, bool negative)
{
    if (negative)
        return static_cast<int32_t>(-static_cast<int64_t>(std::min(magnitude, NegativeLimit)));
    return static_cast<int32_t>(std::min(magnitude, NegativeLimit - 1));
}

} // namespace

std::optional<int32_t> ReadByteCount(std::string_view fieldText)
{
    std::string_view text = SkipBlanks(fieldText.substr(0, ReadLength));
    const bool startsWithZero = !text.empty() && text.front() == '0';

    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }

    uint64_t magnitude = 0;
    std::size_t digits = 0;
    for (; digits < text.size() && IsDigit(text[digits]); ++digits)
        magnitude = std::min(magnitude * 10 + static_cast<uint64_t>(text[digits] - '0'), NegativeLimit);

    // No digits at all reads as 0 too, so this also refuses "", "+" and "abc".
    const int32_t number = Clamped(magnitude, negative);
    if (number == 0 && !startsWithZero)
        return std::nullopt;
    if (!SkipBlanks(text.substr(digits)).empty())
        return std::nullopt;
    return number;
}

bool ByteCountInRange(int32_t count)
{
    return count >= ByteCountMinimum && count <= ByteCountMaximum;
}
