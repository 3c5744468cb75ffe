#include "FileNamePattern.h"

#include "DestinationFile.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

std::optional<ReservedFile> ReserveFile(const std::string& path, DestinationFile& file)
{
    // Made new: a file that appears between a look and a create is never
    // overwritten, and a link, even one that leads nowhere, is never followed.
    if (!file.Open(path, DestinationOpening::New)) {
        errno = file.Error();
        return std::nullopt;
    }
    struct stat info{};
    fstat(file.Handle(), &info);
    return ReservedFile{path, info.st_dev, info.st_ino};
}

void GiveBackUnusedFile(const ReservedFile& file)
{
    struct stat info{};
    if (lstat(file.path.c_str(), &info) == 0 && info.st_dev == file.device
        && info.st_ino == file.inode && S_ISREG(info.st_mode) && info.st_size == 0)
        unlink(file.path.c_str());
}

int FolderRefusalError(const std::string& folder)
{
    return access(folder.c_str(), W_OK | X_OK) == 0 ? 0 : errno;
}
