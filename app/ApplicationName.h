#pragma once

#include <QString>

// The executable's file name without its directory and extension: the
// caption of every message box the program shows.
QString ApplicationName();
