#pragma once

#include <map>
#include <string>

// The words that the installed surfaces (bash completion, the window's man
// page, the software-centre text) take from the core's tables, by the name
// their templates give them: "RELEASES" is "1.8, 1.7 or 1.6".
using SurfaceWordMap = std::map<std::string, std::string>;
SurfaceWordMap SurfaceWords();
