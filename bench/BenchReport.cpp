#include "BenchReport.h"

#include "BenchSupport.h"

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
    std::vector<double> measured, measuredProcessor, plain, plainProcessor;
    for (int run = 1; run <= Runs; ++run) {
        const Throughput received = measure();
        const Throughput copied = PlainCopy(transfer, destination, flood);
        measured.push_back(received.mibPerSecond);
        measuredProcessor.push_back(received.processorMsPerMiB);
        plain.push_back(copied.mibPerSecond);
        plainProcessor.push_back(copied.processorMsPerMiB);
        std::printf("run %d: %s %.1f MiB/s (%.2f ms of processor per MiB), "
                    "plain copy in its own process %.1f MiB/s (%.2f ms per MiB)\n",
                    run, name, received.mibPerSecond, received.processorMsPerMiB,
                    copied.mibPerSecond, copied.processorMsPerMiB);
    }
    std::printf("%s, median of %d: %.1f MiB/s, %.2f ms of processor per MiB\n", name, Runs,
                Median(measured), Median(measuredProcessor));
    std::printf("plain copy in its own process, median of %d: %.1f MiB/s, %.2f ms of processor per MiB\n", Runs,
                Median(plain), Median(plainProcessor));
    std::printf("%s, %s: ratio %.2f (target >= %.2f)\n", name, flood.name,
                Median(measured) / Median(plain), target);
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
