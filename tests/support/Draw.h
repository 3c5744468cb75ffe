#pragma once

#include <cstdint>
#include <random>

// Draws from a seeded generator. The distributions of the standard library
// differ between implementations; these do not, so a seed means the same
// case everywhere.
class Draw {
public:
    explicit Draw(uint32_t seed) : generator(seed) {}

    // A whole number from `low` to `high`, both included.
    uint64_t Between(uint64_t low, uint64_t high) { return low + generator() % (high - low + 1); }
    bool Chance(int percent) { return Between(1, 100) <= static_cast<uint64_t>(percent); }

private:
    std::mt19937_64 generator;
};
