#include "FileHolders.h"

// Windows keeps no list of the processes that have a file or a port open
// that a program may read without the Restart Manager's session, which
// names only the holders of files: so the holders are never named here, and
// the words for a busy port or file say so without a list.
std::vector<FileHolder> OtherHolders(const std::string&)
{
    return {};
}

std::vector<FileHolder> OtherHolders(LineHandle)
{
    return {};
}
