/*
 * Answers each release lookup by searching one constant table, so the references and spans handed
 * out stay valid throughout the run. The two count converters undo each other, whatever the
 * machine's byte order.
 */
#include "ReleaseFraming.h"

#include "ReceptionTexts.h"

namespace {

// Row order is the window's list order, and the first row is also FramingOf's fallback.
constexpr ReleaseFraming Table[] = {
    {ProtocolVariant::Tavinel18, "Tavinel 1.8", "1.8", 1, true, ReceptionText::WaitingVersion18, 0},
    {ProtocolVariant::Tavinel17, "Tavinel 1.7", "1.7", 1, false, ReceptionText::WaitingVersion17, 0},
    {ProtocolVariant::Tavinel16, "Tavinel 1.6", "1.6", 2, false, ReceptionText::WaitingVersion16, 38400},
};

} // namespace

uint32_t CountFrom(const CountField& field)
{
    uint32_t count = 0;
    // Runs from the last byte down, testing before it decrements so the unsigned index never wraps
    // in use: 10 27 00 00 (hex) gives 0x2710, or 10000.
    for (size_t place = CountBytes; place-- > 0;)
        count = count << 8 | field[place];
    return count;
}

CountField CountFieldOf(uint32_t count)
{
    CountField field{};
    for (unsigned char& byte : field) {
        byte = static_cast<unsigned char>(count);
        count >>= 8;
    }
    return field;
}

std::span<const ReleaseFraming> Releases()
{
    return Table;
}

const ReleaseFraming& FramingOf(ProtocolVariant variant)
{
    for (const ReleaseFraming& release : Table)
        if (release.variant == variant)
            return release;
    return Table[0];
}

std::optional<ProtocolVariant> VariantNamed(std::string_view name)
{
    for (const ReleaseFraming& release : Table)
        if (release.name == name)
            return release.variant;
    return std::nullopt;
}

std::optional<ProtocolVariant> VariantNumbered(std::string_view number)
{
    for (const ReleaseFraming& release : Table)
        if (release.number == number)
            return release.variant;
    return std::nullopt;
}

size_t FramingLength(ProtocolVariant variant)
{
    const ReleaseFraming& release = FramingOf(variant);
    // 1.8 gives 1 + 4 = 5, 1.7 gives 1 and 1.6 gives 2.
    return release.leadingBytes + (release.countFollows ? CountBytes : 0);
}

uint32_t DefaultLineSpeed(ProtocolVariant variant)
{
    const uint32_t fixed = FramingOf(variant).fixedSpeed;
    return fixed != 0 ? fixed : LineSpeeds.front();
}
