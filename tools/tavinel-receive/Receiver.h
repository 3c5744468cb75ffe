#pragma once

#include <iosfwd>

struct ReceiveOptions;
class StatusDisplay;
class StopSignals;

// What the exit status tells a script.
enum ReceiveExitCode { ReceiveComplete = 0, ReceiveFailed = 1, ReceiveUsage = 2, ReceiveStopped = 3,
                       ReceiveTimedOut = 4, ReceiveDigestMismatch = 5 };

// One run of tavinel-receive: one file, or with a pattern file after file
// until stopped. Each file's size, time and SHA-256 go to `out`; the status
// and every failure to `display`. Returns the exit code.
int RunReceiver(const ReceiveOptions& options, StopSignals& signals, std::ostream& out,
                StatusDisplay& display);
