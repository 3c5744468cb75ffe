#pragma once

#include "ReceptionSettings.h"

#include <cstdint>
#include <vector>

// How each Tavinel release frames a transfer, written out here a second time
// on purpose: tests, benchmarks and property tests build their lines from
// this copy, so that a wrong entry in the program's own table shows up as a
// failing test instead of agreeing with itself.

// 1.6 sends two leading bytes, 1.7 and 1.8 one.
inline size_t TestLeadingByteCount(ProtocolVariant variant)
{
    return variant == ProtocolVariant::Tavinel16 ? 2 : 1;
}

// 1.8's count, least significant byte first.
inline std::vector<unsigned char> TestCountBytes(uint32_t count)
{
    return {static_cast<unsigned char>(count), static_cast<unsigned char>(count >> 8),
            static_cast<unsigned char>(count >> 16), static_cast<unsigned char>(count >> 24)};
}

// The bytes ahead of the data, the leading ones taken from `leading`, which
// holds at least two.
inline std::vector<unsigned char> TestFraming(ProtocolVariant variant, uint32_t count,
                                              const std::vector<unsigned char>& leading = {0xA5, 0x5A})
{
    std::vector<unsigned char> bytes(leading.begin(),
                                     leading.begin() + static_cast<long>(TestLeadingByteCount(variant)));
    if (variant == ProtocolVariant::Tavinel18) {
        const std::vector<unsigned char> countBytes = TestCountBytes(count);
        bytes.insert(bytes.end(), countBytes.begin(), countBytes.end());
    }
    return bytes;
}

// Release 1.8's framing: a leading byte, the count, the data.
inline std::vector<unsigned char> Framed18(uint32_t count, const std::vector<unsigned char>& data)
{
    std::vector<unsigned char> bytes = TestFraming(ProtocolVariant::Tavinel18, count);
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

inline std::vector<unsigned char> Framed18(const std::vector<unsigned char>& data)
{
    return Framed18(static_cast<uint32_t>(data.size()), data);
}
