#include "PortMapEntry.h"

#include "PortMapEntryLink.h"
#include "PortName.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <unistd.h>

namespace fs = std::filesystem;

PortMapEntry::~PortMapEntry()
{
    Remove();
}

PortMapEntry::Result PortMapEntry::Make(const std::string& comName, const std::string& linkTarget,
                                        bool force)
{
    com = comName;
    path = PortMapEntryPath(comName);
    target = linkTarget;
    std::error_code failure;
    const fs::file_status existing = fs::symlink_status(path, failure);
    if (fs::exists(existing)) {
        if (!fs::is_symlink(existing))
            return Result::NotALink;
        previous = fs::read_symlink(path, failure).string();
        if (LeftByGoneSender(previous)) {
            takenOver = previous;
            previous.clear();
        } else if (!force) {
            return Result::PointsElsewhere;
        }
    }
    if (!PointAt(target))
        return Result::Failed;
    made = true;
    return Result::Made;
}

bool PortMapEntry::PointAt(const std::string& linkTarget)
{
    return PointPortMapEntry(com, linkTarget, problem);
}

void PortMapEntry::Remove()
{
    if (!made)
        return;
    made = false;
    std::error_code failure;
    const fs::path current = fs::read_symlink(path, failure);
    if (failure || current != target)
        return;
    if (previous.empty())
        fs::remove(path, failure);
    else
        PointAt(previous);
}

namespace {

constexpr const char* SenderProgramName = "tavinel-send";

} // namespace

std::string ServedLinePath(const std::string& slavePath)
{
    return "/proc/" + std::to_string(getpid()) + "/root" + slavePath;
}

bool LeftByGoneSender(const std::string& target)
{
    static const std::regex served("/proc/([0-9]+)/root/dev/pts/[0-9]+");
    std::smatch match;
    if (!std::regex_match(target, match, served))
        return false;
    std::ifstream comm("/proc/" + match[1].str() + "/comm");
    std::string program;
    return !std::getline(comm, program) || program != SenderProgramName;
}
