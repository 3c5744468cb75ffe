#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

// Byte runs for the tests: files read and written whole, patterns, joins.
std::vector<unsigned char> ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::vector<unsigned char>& bytes);
// A deterministic run of bytes covering every byte value.
std::vector<unsigned char> PatternBytes(size_t count, unsigned seed = 1);

inline std::vector<unsigned char> Joined(std::vector<unsigned char> first,
                                         const std::vector<unsigned char>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// True when `prefix` is where `whole` starts.
inline bool IsPrefixOf(const std::vector<unsigned char>& prefix,
                       const std::vector<unsigned char>& whole)
{
    return prefix.size() <= whole.size() && std::equal(prefix.begin(), prefix.end(), whole.begin());
}
