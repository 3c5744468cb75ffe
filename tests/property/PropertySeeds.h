#pragma once

#include "Draw.h"

#include <cstdint>
#include <string>
#include <vector>

// The seeds a property test runs: `count` fixed ones, so that every run
// checks the same cases, or the one named by TAVINEL_PROPERTY_SEED, to
// replay a failure.
std::vector<uint32_t> PropertySeeds(int count);

// What SCOPED_TRACE shows, so that a failure says how to replay it.
std::string SeedTrace(uint32_t seed);
