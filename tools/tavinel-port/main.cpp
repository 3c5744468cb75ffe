/*
 * Chooses the language before the arguments are read, so that even a refused command line is said
 * in it.
 */
#include "PortCommand.h"
#include "ProgramStart.h"
#include "Translation.h"

#include <iostream>

int main(int argc, char** argv)
{
    Translation::Start();
    return RunPortCommand(StartProgram(argc, argv), SystemPaths{}, std::cout, std::cerr);
}
