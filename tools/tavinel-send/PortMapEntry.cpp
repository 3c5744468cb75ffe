/*
 * Points a port map entry at a path and later undoes it. Make records what was there and sets
 * `made` only once the link is in place; Remove, which the destructor also calls, does nothing
 * without that flag.
 */
#include "PortMapEntry.h"

#include "PortMapEntryLink.h"
#include "PortName.h"
#include "ServedLine.h"

#include <filesystem>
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
    // Looks at the link itself, not its target, so a link that leads nowhere still counts as
    // existing.
    const fs::file_status existing = fs::symlink_status(path, failure);
    if (fs::exists(existing)) {
        if (!fs::is_symlink(existing))
            return Result::NotALink;
        previous = fs::read_symlink(path, failure).string();
        if (LeftByGoneSender(previous)) {
            // With `previous` empty, Remove deletes the entry instead of restoring a dead link.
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
    // Cleared first, so a second call, such as the destructor's after an explicit Remove, does
    // nothing.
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

std::string ServedLinePath(const std::string& slavePath)
{
    return "/proc/" + std::to_string(getpid()) + "/root" + slavePath;
}
