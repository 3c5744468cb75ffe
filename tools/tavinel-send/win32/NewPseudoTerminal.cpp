#include "NewPseudoTerminal.h"

// Windows has no device that makes a line at each open.
bool MakesANewPseudoTerminal(const std::string&)
{
    return false;
}
