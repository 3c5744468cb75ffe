#include "PortMapEntryLink.h"

#include "PortName.h"

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

bool PointPortMapEntry(const std::string& comName, const std::string& target, std::string& problem)
{
    const std::string entry = PortMapEntryPath(comName);
    const std::string aside = entry + ".new-" + std::to_string(getpid());
    std::error_code failure;
    fs::create_directories(PortMapFolder(), failure);
    if (!failure) {
        fs::remove(aside, failure);
        fs::create_symlink(target, aside, failure);
    }
    if (!failure)
        fs::rename(aside, entry, failure);
    if (failure) {
        problem = failure.message();
        std::error_code ignored;
        fs::remove(aside, ignored);
        return false;
    }
    return true;
}
