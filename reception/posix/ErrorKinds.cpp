/*
 * Turns the errno of a port opening, a file creation or a write into a FailureKind, and adds
 * details to two kinds of port failure. The operation matters as much as the number: ENXIO is
 * PortVanished for a port but PipeWithoutReader for a file being created. AddPortContext goes by
 * failure.kind, so the kind has to be set before it is called.
 */
#include "ErrorKinds.h"

#include "DeviceAccess.h"
#include "SerialDevices.h"

#include <cerrno>
#include <cstring>

std::optional<FailureKind> PortKind(const PortOpenFailure& failure, const SystemPaths& system)
{
    // The route comes before failure.error, as a port whose route failed has no open errno of its
    // own. ESRCH is tested first because the general test below would take it too.
    if (failure.route.error == ESRCH)
        return FailureKind::PortOfEndedSender;
    if (failure.route.error != 0)
        return FailureKind::PortMapUnreadable;
    // Asked ahead of the switch: a ttyS node without a UART can exist and answer EIO, which would
    // pass for PortVanished.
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
        // Empty leaves an unlisted errno to the caller, whereas CreationKind and WriteKind fall
        // back on DestinationUnexpected.
        return std::nullopt;
    }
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

FailureKind WriteKind(int error)
{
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

void AddPortContext(ReceptionFailure& failure)
{
    if (failure.kind == FailureKind::PortAccessRefused)
        failure.access = CheckDeviceAccess(failure.route.openedPath);
    if (failure.kind == FailureKind::PortMapUnreadable)
        failure.unsearchableFolder = UnsearchableFolder(failure.route.openedPath);
}

std::string ErrorName(int error)
{
    // Gives "ENOENT" for 2, and null for a number the C library does not know, which is then
    // written in digits.
    const char* name = strerrorname_np(error);
    return name ? name : std::to_string(error);
}
