#pragma once

#include "ReceptionResult.h"

class DestinationFile;
class ReceptionHost;
struct ReceptionSettings;

// Receives one file: opens the port, creates the destination file, waits for
// the sender, reads the framing of the chosen Tavinel release and then the
// data bytes, until the count is reached, the user stops or a read fails.
// Always ends through the host's ResetControls (which closes the port), and
// returns how it ended.
ReceptionResult RunReception(ReceptionHost& host, const ReceptionSettings& settings);

// The same into a destination the caller opened from its path beforehand
// and holds, or opens from it if not open yet. It is emptied once the port
// is open; when the port does not open, it is left open and as it was, for
// another try.
ReceptionResult RunReception(ReceptionHost& host, const ReceptionSettings& settings,
                             DestinationFile& destination);
