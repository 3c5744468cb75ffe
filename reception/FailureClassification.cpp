#include "FailureClassification.h"

#include "SerialDevices.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

FailureKind PortKind(const PortOpenFailure& failure, const SystemPaths& system)
{
    if (failure.route.error == ESRCH)
        return FailureKind::PortOfEndedSender;
    if (failure.route.error != 0)
        return FailureKind::PortMapUnreadable;
    if (IsBuiltInWithoutUart(failure.route.openedPath, system))
        return FailureKind::PortWithoutUart;
    switch (failure.error) {
    case ENOENT:
    case ENOTDIR:
        return FailureKind::PortAbsent;
    case ENXIO:
    case ENODEV:
    case EIO:
        return FailureKind::PortVanished;
    case EACCES:
    case EPERM:
        return FailureKind::PortAccessRefused;
    case EBUSY:
    case EWOULDBLOCK:
        return FailureKind::PortBusy;
    case ENOTTY:
    case EISDIR:
        return FailureKind::PortNotSerial;
    default:
        break;
    }
    if (failure.step == PortOpenStep::Configuring)
        return FailureKind::PortSettingsRefused;
    return FailureKind::PortUnexpected;
}

FailureKind CreationKind(int error)
{
    switch (error) {
    case ENOENT: return FailureKind::FolderMissing;
    case ENOTDIR: return FailureKind::PathThroughFile;
    case EISDIR: return FailureKind::DestinationIsFolder;
    case EACCES:
    case EPERM: return FailureKind::WriteRefused;
    case EROFS: return FailureKind::ReadOnlyFileSystem;
    case EWOULDBLOCK:
    case EBUSY:
    case ETXTBSY: return FailureKind::DestinationBusy;
    case ENXIO: return FailureKind::PipeWithoutReader;
    case ENOSPC:
    case EDQUOT: return FailureKind::DiskFull;
    case ENAMETOOLONG: return FailureKind::NameTooLong;
    default: return FailureKind::DestinationUnexpected;
    }
}

FailureKind WriteKind(FileProblem problem, int error)
{
    switch (problem) {
    case FileProblem::Replaced: return FailureKind::DestinationReplaced;
    case FileProblem::Altered: return FailureKind::DestinationAltered;
    case FileProblem::System: break;
    }
    switch (error) {
    case ENOSPC:
    case EDQUOT: return FailureKind::DiskFull;
    case EACCES:
    case EPERM: return FailureKind::WriteRefused;
    case EROFS: return FailureKind::ReadOnlyFileSystem;
    case EFBIG: return FailureKind::FileTooLarge;
    case EPIPE: return FailureKind::NoReader;
    case EIO: return FailureKind::DeviceError;
    default: return FailureKind::DestinationUnexpected;
    }
}

// The deepest folder above `path` that is missing; a dangling link's own
// folder is there, so the link's target is followed for it.
std::string FirstMissingFolder(const fs::path& path)
{
    std::error_code ignored;
    fs::path leaf = path;
    if (fs::is_symlink(path, ignored)) {
        const fs::path target = fs::read_symlink(path, ignored);
        leaf = (target.is_absolute() ? target : path.parent_path() / target).lexically_normal();
    }
    fs::path missing = leaf.parent_path();
    while (missing.has_relative_path() && !fs::exists(missing.parent_path(), ignored))
        missing = missing.parent_path();
    return missing.string();
}

std::string FullPath(const std::string& path)
{
    std::error_code ignored;
    const fs::path full = fs::absolute(path, ignored);
    return full.empty() ? path : full.lexically_normal().string();
}

} // namespace

ReceptionFailure ClassifyPortFailure(const PortOpenFailure& failure, const SystemPaths& system)
{
    ReceptionFailure classified;
    classified.kind = PortKind(failure, system);
    classified.error = failure.error;
    classified.route = failure.route;
    if (classified.kind == FailureKind::PortBusy)
        classified.holders = OtherHolders(failure.route.openedPath);
    if (classified.kind == FailureKind::PortAccessRefused)
        classified.access = CheckDeviceAccess(failure.route.openedPath);
    if (classified.kind == FailureKind::PortMapUnreadable)
        classified.unsearchableFolder = UnsearchableFolder(failure.route.openedPath);
    return classified;
}

ReceptionFailure ClassifyCreationFailure(const std::string& path, int error)
{
    ReceptionFailure classified;
    classified.error = error;
    if (path.empty()) {
        classified.kind = FailureKind::NoDestination;
        return classified;
    }
    classified.kind = CreationKind(error);
    classified.path = FullPath(path);
    if (classified.kind == FailureKind::FolderMissing)
        classified.missingFolder = FirstMissingFolder(classified.path);
    if (classified.kind == FailureKind::DestinationBusy)
        classified.holders = OtherHolders(classified.path);
    return classified;
}

ReceptionFailure ClassifyFileFailure(const std::string& fullPath, FileProblem problem, int error)
{
    ReceptionFailure classified;
    classified.kind = WriteKind(problem, error);
    classified.error = problem == FileProblem::System ? error : 0;
    classified.path = fullPath;
    return classified;
}

std::string ErrorName(int error)
{
    const char* name = strerrorname_np(error);
    return name ? name : std::to_string(error);
}

bool PortMayComeBack(FailureKind kind)
{
    return kind == FailureKind::PortAbsent || kind == FailureKind::PortVanished
        || kind == FailureKind::PortBusy || kind == FailureKind::PortOfEndedSender;
}
