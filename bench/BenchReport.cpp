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

// Each round sits between two plain copies, the one before it and the one
// after, and is compared with the pair: the machine's speed drifts from one
// run to the next, and a copy run on one side only measures that drift as
// often as the receiver.
void CompareWithPlainCopy(const char* name, const std::function<Throughput()>& measure,
                          const std::vector<unsigned char>& transfer,
                          const std::string& destination, double target, const Flood& flood,
                          CopyClock clock)
{
    std::vector<double> measured, measuredProcessor, plain, plainProcessor, ratios, processorRatios;
    const auto copy = [&] {
        const Throughput copied = PlainCopy(transfer, destination, flood, clock);
        plain.push_back(copied.mibPerSecond);
        plainProcessor.push_back(copied.processorMsPerMiB);
        return copied;
    };
    Throughput before = copy();
    for (int round = 1; round <= ThroughputRounds; ++round) {
        const Throughput received = measure();
        const Throughput after = copy();
        // The pair's speed over their two runs together.
        const double pair = 2 / (1 / before.mibPerSecond + 1 / after.mibPerSecond);
        measured.push_back(received.mibPerSecond);
        measuredProcessor.push_back(received.processorMsPerMiB);
        ratios.push_back(received.mibPerSecond / pair);
        // Load on the machine moves wall times far more than processor
        // times: the pair's processor per MiB against the round's.
        processorRatios.push_back((before.processorMsPerMiB + after.processorMsPerMiB) / 2 /
                                  received.processorMsPerMiB);
        std::printf("round %d: %s %.1f MiB/s (%.2f ms of processor per MiB), "
                    "plain copies in their own process before and after %.1f and %.1f MiB/s "
                    "(%.2f ms per MiB after), ratio %.2f\n",
                    round, name, received.mibPerSecond, received.processorMsPerMiB,
                    before.mibPerSecond, after.mibPerSecond, after.processorMsPerMiB, ratios.back());
        before = after;
    }
    std::printf("%s, median of %d: %.1f MiB/s, %.2f ms of processor per MiB\n", name,
                ThroughputRounds, Median(measured), Median(measuredProcessor));
    std::printf("plain copy in its own process, median of %zu: %.1f MiB/s, %.2f ms of processor per MiB\n",
                plain.size(), Median(plain), Median(plainProcessor));
    std::printf("%s, %s: ratio of each round to the plain copies around it, lowest %.2f, median %.2f "
                "(target >= %.2f in every round)\n",
                name, flood.name, *std::min_element(ratios.begin(), ratios.end()), Median(ratios), target);
    std::printf("%s, %s: plain copies' processor per MiB over the round's, lowest %.2f, median %.2f\n", name,
                flood.name, *std::min_element(processorRatios.begin(), processorRatios.end()),
                Median(processorRatios));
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
