#pragma once

// A destination past the file size limit, or a pipe whose reader left, must
// fail a write with a reason, not kill the program mid-file: where the
// system sends a signal for these, it is ignored.
void KeepFailedWritesAsErrors();
