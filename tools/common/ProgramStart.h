#pragma once

#include <string>
#include <vector>

// Readies the process as its system needs it and returns the command line's
// words after the program's name, in UTF-8: on Windows they are read from
// the wide command line (the narrow one loses what the code page lacks),
// and the console shows UTF-8.
std::vector<std::string> StartProgram(int argc, char** argv);
