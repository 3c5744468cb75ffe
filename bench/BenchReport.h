#pragma once

#include "BenchSupport.h"

#include <functional>
#include <string>
#include <vector>

// Runs `measure` five times, each between two runs of the plain copy of the
// same transfer (full 64 KiB blocks in a process of its own), and prints each
// round with its ratio to the copies around it, the medians, and the lowest
// ratio against `target`.
void CompareWithPlainCopy(const char* name, const std::function<Throughput()>& measure,
                          const std::vector<unsigned char>& transfer,
                          const std::string& destination, double target);
void CompareWithPlainCopy(const char* name, const std::function<Throughput()>& measure,
                          const std::vector<unsigned char>& transfer,
                          const std::string& destination, double target, const Flood& flood,
                          CopyClock clock = CopyClock::FromFork);

// Runs `measure` (a share of one core) and prints each run and the median.
void ReportIdleWait(const char* name, const std::function<double()>& measure);
