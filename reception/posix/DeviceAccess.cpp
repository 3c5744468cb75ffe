/*
 * Works out whether the process may open a device node for reading and writing and, if not,
 * whether the node's group is what stands in the way. CheckDeviceAccess looks first at the groups
 * the running process holds, then at those the user database gives the same user: a group added
 * after login shows only in the second.
 */
#include "DeviceAccess.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

bool InSessionGroups(gid_t group)
{
    if (getegid() == group)
        return true;
    const int count = getgroups(0, nullptr);
    std::vector<gid_t> groups(static_cast<size_t>(count > 0 ? count : 0));
    if (count > 0 && getgroups(count, groups.data()) < 0)
        return false;
    for (gid_t member : groups)
        if (member == group)
            return true;
    return false;
}

bool InUserDatabaseGroups(gid_t group)
{
    const passwd* user = getpwuid(geteuid());
    if (!user)
        return false;
    int count = 64;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    if (getgrouplist(user->pw_name, user->pw_gid, groups.data(), &count) < 0) {
        // When the array is too small, the call leaves the needed number in count: a user in 100
        // groups gets a second call with room for 100.
        groups.resize(static_cast<size_t>(count));
        if (getgrouplist(user->pw_name, user->pw_gid, groups.data(), &count) < 0)
            return false;
    }
    for (int i = 0; i < count; ++i)
        if (groups[static_cast<size_t>(i)] == group)
            return true;
    return false;
}

} // namespace

DeviceAccess CheckDeviceAccess(const std::string& path)
{
    DeviceAccess access;
    // AT_EACCESS checks with the effective ids, the ones open goes by, instead of the real ones.
    access.mayOpen = faccessat(AT_FDCWD, path.c_str(), R_OK | W_OK, AT_EACCESS) == 0;
    struct stat info;
    if (access.mayOpen || stat(path.c_str(), &info) != 0)
        return access;
    const mode_t groupReadWrite = S_IRGRP | S_IWGRP;
    if ((info.st_mode & groupReadWrite) != groupReadWrite || InSessionGroups(info.st_gid))
        return access;
    if (const group* owner = getgrgid(info.st_gid)) {
        access.group = owner->gr_name;
        access.joinedSinceLogin = InUserDatabaseGroups(info.st_gid);
    }
    return access;
}
