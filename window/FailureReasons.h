#pragma once

#include "FailureSite.h"
#include "ReceptionResult.h"

#include <string>

// The windows' words for a failure, in the program's French: one short
// sentence that names what was tried and, where it can, what to do. The Qt
// window and the Win32 one both say these.

// Why the port, the line or the destination failed, beside the status text.
std::string FailureReason(const ReceptionFailure& failure);

// A failed write or check of the destination, in the file layer's words,
// with the file's full path: what the message box says.
std::string FileErrorMessage(const ReceptionFailure& failure);
