#pragma once

#include <string>

// Whether this user may open a device for reading and writing, and if not,
// what would let them.
struct DeviceAccess {
    bool mayOpen = false;
    // The device's group, when joining it would give the right.
    std::string group;
    // Already a member in the user database, but not in this session: a new
    // login brings the group.
    bool joinedSinceLogin = false;
};

DeviceAccess CheckDeviceAccess(const std::string& path);
