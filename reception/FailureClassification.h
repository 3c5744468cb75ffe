#pragma once

#include "PortName.h"
#include "ReceptionResult.h"
#include "SerialLink.h"

#include <string>

// The one place where a failed call's error (errno, or Windows' last error)
// becomes a failure kind. Each also gathers, at once, what the failure's
// words will need (who holds the port, which group would give the right),
// since the machine may change.

ReceptionFailure ClassifyPortFailure(const PortOpenFailure& failure, const SystemPaths& system = {});

// A destination that could not be created: `path` as the user gave it.
ReceptionFailure ClassifyCreationFailure(const std::string& path, int error);

// A write, the check of the finished file, or its flush: `fullPath` is the
// file's full path.
enum class FileProblem { System, Replaced, Altered };
ReceptionFailure ClassifyFileFailure(const std::string& fullPath, FileProblem problem, int error);

// The failed call's error as its symbol ("EIO", "ERROR_DISK_FULL"), the same
// in every language.
std::string ErrorName(int error);

// An absent, vanished or busy port may come back by itself: an adapter
// plugged back, a simulator started (also in place of one that ended), a
// program letting the port go.
bool PortMayComeBack(FailureKind kind);
