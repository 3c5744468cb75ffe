/*
 * Numbers the seeds 1 to `count`; a set variable overrides that, `count` is then ignored, and text
 * without a leading number gives seed 0.
 */
#include "PropertySeeds.h"

#include <cstdlib>
#include <numeric>

std::vector<uint32_t> PropertySeeds(int count)
{
    if (const char* replay = std::getenv("TAVINEL_PROPERTY_SEED"))
        return {static_cast<uint32_t>(std::strtoul(replay, nullptr, 10))};
    std::vector<uint32_t> seeds(static_cast<size_t>(count));
    std::iota(seeds.begin(), seeds.end(), 1u);
    return seeds;
}

std::string SeedTrace(uint32_t seed)
{
    return "seed " + std::to_string(seed) + " (replay with TAVINEL_PROPERTY_SEED="
        + std::to_string(seed) + ")";
}
