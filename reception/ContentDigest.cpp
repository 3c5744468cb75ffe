/*
 * Streams bytes into a heap-held XXH3 state; two digests can be compared only if they share a
 * seed, which SeededAs carries over while default construction draws a new one.
 */
#include "ContentDigest.h"

#include <random>

// Compiled into this file alone, with nothing to link and the same code on
// every system.
#define XXH_INLINE_ALL
#include <xxhash.h>

struct ContentDigest::State {
    XXH3_state_t* xxh3 = XXH3_createState();
    State() = default;
    // A copy would free the same XXH3 state twice.
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State() { XXH3_freeState(xxh3); }
};

namespace {

uint64_t FreshSeed()
{
    std::random_device source;
    // Widened first: shifting a 32-bit value by 32 is undefined.
    return uint64_t{source()} << 32 | source();
}

} // namespace

ContentDigest::ContentDigest() : ContentDigest(FreshSeed()) {}

ContentDigest::ContentDigest(uint64_t seed) : state(std::make_unique<State>()), seed(seed)
{
    XXH3_128bits_reset_withSeed(state->xxh3, seed);
}

ContentDigest ContentDigest::SeededAs(const ContentDigest& other)
{
    return ContentDigest(other.seed);
}

// Defaulted here, where State is complete and unique_ptr can delete it. A moved-from digest has a
// null state: neither Add nor SoFar may follow.
ContentDigest::ContentDigest(ContentDigest&&) noexcept = default;
ContentDigest& ContentDigest::operator=(ContentDigest&&) noexcept = default;
ContentDigest::~ContentDigest() = default;

void ContentDigest::Add(const void* bytes, size_t count)
{
    XXH3_128bits_update(state->xxh3, bytes, count);
}

ContentDigest::Value ContentDigest::SoFar() const
{
    // Finalises without changing the state, so Add may follow.
    const XXH128_hash_t digest = XXH3_128bits_digest(state->xxh3);
    return {digest.low64, digest.high64};
}
