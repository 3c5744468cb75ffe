#include "PortMapEntry.h"

#include "PortName.h"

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
    const fs::path folder = PortMapFolder();
    path = (folder / comName).string();
    target = linkTarget;
    std::error_code failure;
    fs::create_directories(folder, failure);
    if (failure) {
        problem = failure.message();
        return Result::Failed;
    }
    const fs::file_status existing = fs::symlink_status(path, failure);
    if (fs::exists(existing)) {
        if (!fs::is_symlink(existing))
            return Result::NotALink;
        previous = fs::read_symlink(path, failure).string();
        if (!force)
            return Result::PointsElsewhere;
    }
    if (!PointAt(target))
        return Result::Failed;
    made = true;
    return Result::Made;
}

// Through a link made aside and renamed over the entry, so that the receiver
// never finds the entry missing or half made.
bool PortMapEntry::PointAt(const std::string& linkTarget)
{
    const std::string aside = path + ".tavinel-send-" + std::to_string(getpid());
    std::error_code failure;
    fs::remove(aside, failure);
    fs::create_symlink(linkTarget, aside, failure);
    if (!failure)
        fs::rename(aside, path, failure);
    if (failure) {
        problem = failure.message();
        fs::remove(aside, failure);
        return false;
    }
    return true;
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
