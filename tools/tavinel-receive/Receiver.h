#pragma once

#include "ToolMain.h"

#include <iosfwd>

struct ReceiveOptions;
class StatusDisplay;
class StopSignals;

// One run of tavinel-receive: one file, or with a pattern file after file
// until stopped. Each file's size, time and SHA-256 go to `out`; the status
// and every failure to `display`. Returns the exit status.
ExitStatus RunReceiver(const ReceiveOptions& options, StopSignals& signals, std::ostream& out,
                StatusDisplay& display);
