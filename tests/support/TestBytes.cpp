/*
 * Reads and writes whole files in binary and makes repeatable runs of bytes.
 */
#include "TestBytes.h"

#include <cstdint>
#include <fstream>
#include <iterator>

std::vector<unsigned char> ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteWholeFile(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<unsigned char> PatternBytes(size_t count, unsigned seed)
{
    std::vector<unsigned char> bytes(count);
    uint32_t state = seed * 2654435761u + 1;
    for (size_t i = 0; i < count; ++i) {
        state = state * 1664525u + 1013904223u;
        // The first 256 bytes count from 0 to 255 whatever the seed; from index 256 on each is the
        // top eight bits of a state that wraps at 32 bits.
        bytes[i] = static_cast<unsigned char>(i < 256 ? i : state >> 24);
    }
    return bytes;
}
