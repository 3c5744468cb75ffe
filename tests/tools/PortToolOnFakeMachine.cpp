#include "PortCommand.h"
#include "Translation.h"

#include <cstdlib>
#include <iostream>

namespace {

// tavinel-port as installed, but on a fake machine's device folders, which
// the tests name in the environment. Only the tests build it.
SystemPaths SystemPathsFromEnvironment()
{
    SystemPaths system;
    if (const char* sysfs = std::getenv("TAVINEL_SYSFS_ROOT"); sysfs && *sysfs)
        system.sysfs = sysfs;
    if (const char* dev = std::getenv("TAVINEL_DEV_ROOT"); dev && *dev)
        system.dev = dev;
    if (const char* proc = std::getenv("TAVINEL_PROC_ROOT"); proc && *proc)
        system.proc = proc;
    return system;
}

} // namespace

int main(int argc, char** argv)
{
    Translation::Start();
    return RunPortCommand({argv + 1, argv + argc}, SystemPathsFromEnvironment(), std::cout, std::cerr);
}
