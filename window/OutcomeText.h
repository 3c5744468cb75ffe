#pragma once

#include "ReceptionResult.h"

#include <string>

// The line under the status that tells the user what an ending leaves
// them with: the bytes received against those expected, whether the file is
// whole, and why not. The status line above it keeps its one word.
namespace OutcomeText {
// "65536 octets recus, fichier complet",
// "28520 octets sur 65536 recus : fichier incomplet", or the reason a port
// or a file failed.
std::string Of(const ReceptionResult& result);
} // namespace OutcomeText
