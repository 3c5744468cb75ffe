#include "PortCommand.h"
#include "Translation.h"

#include <iostream>

int main(int argc, char** argv)
{
    Translation::Start();
    return RunPortCommand({argv + 1, argv + argc}, SystemPaths{}, std::cout, std::cerr);
}
