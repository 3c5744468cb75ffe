#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

// The seeds a property test runs: `count` fixed ones, so that every run
// checks the same cases, or the one named by TAVINEL_PROPERTY_SEED, to
// replay a failure.
std::vector<uint32_t> PropertySeeds(int count);

// What SCOPED_TRACE shows, so that a failure says how to replay it.
std::string SeedTrace(uint32_t seed);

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
