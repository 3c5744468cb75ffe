#include "FileHolders.h"

#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// One file, however it is reached: a device by its number, as two nodes
// of one device are one port; anything else by its inode.
struct FileIdentity {
    bool device = false;
    dev_t where = 0;
    ino_t inode = 0;

    static FileIdentity Of(const struct stat& info)
    {
        const bool isDevice = S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode);
        return {isDevice, isDevice ? info.st_rdev : info.st_dev, isDevice ? 0 : info.st_ino};
    }
    bool operator==(const FileIdentity&) const = default;
};

pid_t ProcessNumber(const char* name)
{
    char* end = nullptr;
    const long number = std::strtol(name, &end, 10);
    return *name != '\0' && *end == '\0' ? static_cast<pid_t>(number) : 0;
}

std::string ProcessName(pid_t pid)
{
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

// /dev/tty, /dev/console and /dev/ptmx (major 5) are no device of their
// own: each open of /dev/ptmx makes a new pseudo-terminal, and the others
// lead to the opener's terminal and the console's. Their number is the same
// in every process that has one open, whatever it holds, so it names no
// holder of the same device.
constexpr unsigned AliasDevicesMajor = 5;

bool IsAliasDevice(const FileIdentity& file)
{
    return file.device && major(file.where) == AliasDevicesMajor;
}

// Whether one of the process's descriptors is one that `wanted` takes, by
// its number and what it leads to. A process whose descriptors the user may
// not see, or that has gone, holds nothing.
bool HoldsAny(pid_t pid, const std::function<bool(const char*, const struct stat&)>& wanted)
{
    const std::string folder = "/proc/" + std::to_string(pid) + "/fd";
    DIR* descriptors = opendir(folder.c_str());
    if (!descriptors)
        return false;
    bool holds = false;
    while (const dirent* entry = readdir(descriptors)) {
        struct stat info;
        if (entry->d_name[0] == '.' || fstatat(dirfd(descriptors), entry->d_name, &info, 0) != 0)
            continue;
        if (wanted(entry->d_name, info)) {
            holds = true;
            break;
        }
    }
    closedir(descriptors);
    return holds;
}

bool Holds(pid_t pid, const FileIdentity& file)
{
    return HoldsAny(pid, [&](const char*, const struct stat& info) { return FileIdentity::Of(info) == file; });
}

// A pseudo-terminal's slave, majors 136 to 143: its number, which its
// master's descriptor shows as "tty-index" in /proc.
constexpr unsigned PtySlaveMajor = 136;
constexpr unsigned PtySlaveMajors = 8;
// Every master is opened through /dev/ptmx, major 5, minor 2.
constexpr unsigned PtyMasterMinor = 2;

std::optional<unsigned> PtyNumber(const FileIdentity& file)
{
    const unsigned deviceMajor = major(file.where);
    if (!file.device || deviceMajor < PtySlaveMajor || deviceMajor >= PtySlaveMajor + PtySlaveMajors)
        return std::nullopt;
    return (deviceMajor - PtySlaveMajor) * 256 + minor(file.where);
}

bool IsMasterOf(pid_t pid, const char* descriptor, unsigned pty)
{
    std::ifstream facts("/proc/" + std::to_string(pid) + "/fdinfo/" + descriptor);
    const std::string wanted = "tty-index:\t" + std::to_string(pty);
    for (std::string line; std::getline(facts, line);)
        if (line == wanted)
            return true;
    return false;
}

// A process that holds the pseudo-terminal's master as well as its slave
// is the line's other end (socat, a terminal's test pair), keeping the
// slave open so that the line stays up: no second reader.
bool HoldsMaster(pid_t pid, unsigned pty)
{
    return HoldsAny(pid, [&](const char* descriptor, const struct stat& info) {
        return S_ISCHR(info.st_mode) && major(info.st_rdev) == AliasDevicesMajor
            && minor(info.st_rdev) == PtyMasterMinor && IsMasterOf(pid, descriptor, pty);
    });
}

std::vector<FileHolder> HoldersOf(const FileIdentity& file)
{
    std::vector<FileHolder> holders;
    if (IsAliasDevice(file))
        return holders;
    DIR* processes = opendir("/proc");
    if (!processes)
        return holders;
    const pid_t self = getpid();
    const std::optional<unsigned> pty = PtyNumber(file);
    while (const dirent* entry = readdir(processes)) {
        const pid_t pid = ProcessNumber(entry->d_name);
        if (pid != 0 && pid != self && Holds(pid, file) && !(pty && HoldsMaster(pid, *pty)))
            holders.push_back({pid, ProcessName(pid)});
    }
    closedir(processes);
    return holders;
}

} // namespace

std::vector<FileHolder> OtherHolders(const std::string& path)
{
    struct stat info;
    if (stat(path.c_str(), &info) != 0)
        return {};
    return HoldersOf(FileIdentity::Of(info));
}

std::vector<FileHolder> OtherHolders(int descriptor)
{
    struct stat info;
    if (fstat(descriptor, &info) != 0)
        return {};
    return HoldersOf(FileIdentity::Of(info));
}
