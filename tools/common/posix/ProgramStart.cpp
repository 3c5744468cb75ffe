/*
 * Copies the words after the program's name; argc must be at least 1.
 */
#include "ProgramStart.h"

std::vector<std::string> StartProgram(int argc, char** argv)
{
    return {argv + 1, argv + argc};
}
