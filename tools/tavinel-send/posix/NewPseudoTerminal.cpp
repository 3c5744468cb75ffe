/*
 * Recognises the character device numbered 5:2 by number, not name, so a symbolic link to it
 * counts; a failed stat gives false.
 */
#include "NewPseudoTerminal.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

bool MakesANewPseudoTerminal(const std::string& path)
{
    constexpr unsigned AliasDevicesMajor = 5;
    constexpr unsigned MultiplexerMinor = 2;
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISCHR(info.st_mode) && major(info.st_rdev) == AliasDevicesMajor
        && minor(info.st_rdev) == MultiplexerMinor;
}
