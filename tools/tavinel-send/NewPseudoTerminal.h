#pragma once

#include <string>

// Whether opening `path` makes a pseudo-terminal of its own (Linux's
// /dev/ptmx), whose other end no receiver can have open yet: bytes sent
// there would go nowhere.
bool MakesANewPseudoTerminal(const std::string& path);
