#pragma once

// Ctrl-C, SIGTERM and a closed terminal ask the sender to stop; the waits and
// the sending loop look at the request and end, so that the normal path
// cleans up (the port map entry above all).
void CatchStopSignals();
bool StopRequested();
