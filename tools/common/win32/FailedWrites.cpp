#include "FailedWrites.h"

// Windows ends no program for a failed write: the write returns its error.
void KeepFailedWritesAsErrors() {}
