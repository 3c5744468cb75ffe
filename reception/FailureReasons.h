#pragma once

#include "ReceptionResult.h"

#include <string>

// The window's words for a failure, in the program's French: one short
// sentence that names what was tried and, where it can, what to do.

// Why the port, the line or the destination failed, beside the status text.
std::string FailureReason(const ReceptionFailure& failure);

// A failed write or check of the destination, in the file layer's words,
// with the file's full path: what the message box says.
std::string FileErrorMessage(const ReceptionFailure& failure);

// "COM2 (/dev/ttyUSB0)", or the path for a port named by its path.
std::string PortShownAs(const PortRoute& route);
