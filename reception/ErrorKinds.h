#pragma once

#include "FailureClassification.h"

// How this system's error numbers (errno, or Windows' last error) read as
// failure kinds. Each system's own file defines these, with
// ClassifyPortFailure and ErrorName.

// A destination that could not be created.
FailureKind CreationKind(int error);
// A write or flush that failed.
FailureKind WriteKind(int error);
