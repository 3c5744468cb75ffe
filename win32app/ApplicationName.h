#pragma once

#include <string>

// The executable's file name without its extension: the message boxes'
// caption.
std::wstring ApplicationName();
