/*
 * Builds a transfer in memory: a five-byte header, then the data unchanged.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

// Release 1.8's framing: a leading byte, the count little-endian, the data.
inline std::vector<unsigned char> Framed18(uint32_t count, const std::vector<unsigned char>& data)
{
    std::vector<unsigned char> bytes(5 + data.size());
    bytes[0] = 0xA5;
    // Lowest byte first: a count of 0x0102 gives 02 01 00 00 in bytes 1 to 4.
    for (int shift = 0; shift < 4; ++shift)
        bytes[1 + shift] = static_cast<unsigned char>(count >> (8 * shift));
    std::copy(data.begin(), data.end(), bytes.begin() + 5);
    return bytes;
}

inline std::vector<unsigned char> Framed18(const std::vector<unsigned char>& data)
{
    return Framed18(static_cast<uint32_t>(data.size()), data);
}
