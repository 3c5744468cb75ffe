#pragma once

#include <string>

// A failed call's error as the system numbers it: errno on POSIX systems,
// Windows' last error there.

// The error in words, as the system says it.
std::string SystemErrorText(int error);
// The error of the call that just failed.
int LastSystemError();
// Whether the error says that a file already has the name.
bool NameTaken(int error);
