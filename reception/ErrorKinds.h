#pragma once

#include "FailureClassification.h"

#include <optional>

// How this system's error numbers (errno, or Windows' last error) read as
// failure kinds. Each system's own file defines these, with ErrorName.

// A port that could not be opened or set up; empty for an error this
// system's table does not know.
std::optional<FailureKind> PortKind(const PortOpenFailure& failure, const SystemPaths& system);
// Adds what the words for a port failure need that only this system can
// tell (the group that gives the right, the folder that cannot be searched).
void AddPortContext(ReceptionFailure& failure);

// A destination that could not be created.
FailureKind CreationKind(int error);
// A write or flush that failed.
FailureKind WriteKind(int error);
