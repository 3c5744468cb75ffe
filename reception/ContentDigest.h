#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

// What a destination's read-back is compared by: a 128-bit XXH3 of its bytes,
// seeded afresh for each file, so that no change made to a file can be fitted
// to a digest its maker cannot know. It runs over every byte twice, as
// written and read back at the ending, at memory speed: with a SHA-256 the
// check took nearly a tenth of a fast reception's time.
class ContentDigest {
public:
    using Value = std::array<uint64_t, 2>;

    // A new seed from the system's random source.
    ContentDigest();
    // Another digest under the same seed, to compare with `other`.
    static ContentDigest SeededAs(const ContentDigest& other);
    ContentDigest(ContentDigest&&) noexcept;
    ContentDigest& operator=(ContentDigest&&) noexcept;
    ~ContentDigest();

    void Add(const void* bytes, size_t count);
    // The digest of the bytes added so far; the stream goes on.
    Value SoFar() const;

private:
    explicit ContentDigest(uint64_t seed);

    struct State;
    std::unique_ptr<State> state;
    uint64_t seed;
};
