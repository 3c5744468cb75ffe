#include "BenchReport.h"

#include "BenchSupport.h"

#include <algorithm>
#include <cstdio>

void CompareWithPlainCopy(const char* name, const std::function<Throughput()>& measure,
                          const std::vector<unsigned char>& transfer,
                          const std::string& destination, double target)
{
    CompareWithPlainCopy(name, measure, transfer, destination, target, SteadyFlood);
}

void CompareWithPlainCopy(const char* name, const std::function<Throughput()>& measure,
                          const std::vector<unsigned char>& transfer,
                          const std::string& destination, double target, const Flood& flood)
{
    std::vector<double> measured, measuredProcessor, plain, plainProcessor, ratios;
    for (int round = 1; round <= ThroughputRounds; ++round) {
        const Throughput received = measure();
        const Throughput copied = PlainCopy(transfer, destination, flood);
        measured.push_back(received.mibPerSecond);
        measuredProcessor.push_back(received.processorMsPerMiB);
        plain.push_back(copied.mibPerSecond);
        plainProcessor.push_back(copied.processorMsPerMiB);
        ratios.push_back(received.mibPerSecond / copied.mibPerSecond);
        std::printf("round %d: %s %.1f MiB/s (%.2f ms of processor per MiB), "
                    "plain copy in its own process %.1f MiB/s (%.2f ms per MiB), ratio %.2f\n",
                    round, name, received.mibPerSecond, received.processorMsPerMiB,
                    copied.mibPerSecond, copied.processorMsPerMiB, ratios.back());
    }
    std::printf("%s, median of %d: %.1f MiB/s, %.2f ms of processor per MiB\n", name,
                ThroughputRounds, Median(measured), Median(measuredProcessor));
    std::printf("plain copy in its own process, median of %d: %.1f MiB/s, %.2f ms of processor per MiB\n",
                ThroughputRounds, Median(plain), Median(plainProcessor));
    std::printf("%s, %s: ratio of each round to its plain copy, lowest %.2f, median %.2f (target >= %.2f "
                "in every round)\n",
                name, flood.name, *std::min_element(ratios.begin(), ratios.end()), Median(ratios), target);
}

void ReportIdleWait(const char* name, const std::function<double()>& measure)
{
    std::vector<double> shares;
    for (int run = 1; run <= Runs; ++run) {
        shares.push_back(measure());
        std::printf("run %d: %s used %.3f%% of one core\n", run, name, shares.back() * 100);
    }
    std::printf("%s, median of %d: %.3f%% of one core (target <= 1%%)\n", name, Runs,
                Median(shares) * 100);
}
