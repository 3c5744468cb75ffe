#include "SystemConsoles.h"

#include <fstream>
#include <sstream>

std::set<std::string> SystemConsoleNames(const SystemPaths& system)
{
    std::set<std::string> names;
    // "tty0 ttyS0": every active console on one line.
    std::ifstream active(system.sysfs + "/class/tty/console/active");
    for (std::string name; active >> name;)
        names.insert(name);
    // "ttyS0                -W- (EC p a)    4:64": a console a line, its name first.
    std::ifstream consoles(system.proc + "/consoles");
    for (std::string line; std::getline(consoles, line);) {
        std::istringstream words(line);
        if (std::string name; words >> name)
            names.insert(name);
    }
    return names;
}
