#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A progress line for a terminal `columns` wide: the first of `texts` (most
// wanted first, the last the shortest) that fits, behind a bar of `done`
// out of `total` where the width leaves room for one. One column stays
// free, so that no terminal wraps the line.
std::string FitProgressLine(uint64_t done, uint64_t total, const std::vector<std::string>& texts,
                            unsigned columns);

// `done` out of `total` as "42%"; an empty total is done.
std::string Percentage(uint64_t done, uint64_t total);
