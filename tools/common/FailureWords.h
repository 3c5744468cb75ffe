#pragma once

#include "ReceptionResult.h"

#include <string>

// The tools' words for a failure of the reception, in the run's language
// (the window has its own, in French): what was tried and, where it can,
// what to do.

// Why the port, the line or the destination failed.
std::string ToolFailureReason(const ReceptionFailure& failure);

// A failed write or check of the destination, with the file's full path.
std::string ToolFileErrorMessage(const ReceptionFailure& failure);
