#include "PortMapEntryLink.h"

#include "PortName.h"

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A link on the way to the map's folder that leads nowhere (a folder kept
// on a disk that is not mounted): making the folders would only say "File
// exists".
std::string DanglingLinkOnTheWay(const fs::path& folder)
{
    fs::path way;
    for (const fs::path& part : folder) {
        way /= part;
        std::error_code failure;
        if (fs::is_symlink(fs::symlink_status(way, failure)) && !fs::exists(way, failure))
            return "the folder " + way.string() + " is a link to " + fs::read_symlink(way, failure).string()
                + ", which does not exist; make that folder or remove the link";
    }
    return {};
}

} // namespace

bool PointPortMapEntry(const std::string& comName, const std::string& target, std::string& problem)
{
    const std::string entry = PortMapEntryPath(comName);
    const std::string aside = entry + ".new-" + std::to_string(getpid());
    problem = DanglingLinkOnTheWay(PortMapFolder());
    if (!problem.empty())
        return false;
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
