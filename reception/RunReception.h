#pragma once

#include "ReceptionResult.h"

class ReceptionHost;
struct ReceptionSettings;

// Receives one file: opens the port, creates the destination file, waits for
// the sender, reads the framing of the chosen Tavinel release and then the
// data bytes, until the count is reached, the user stops or a read fails.
// Always ends through the host's ResetControls (which closes the port), and
// returns how it ended.
ReceptionResult RunReception(ReceptionHost& host, const ReceptionSettings& settings);
