/*
 * Sorts each failure kind under the port or the destination, and uses that to pick the name a
 * failure's words should show. SubjectOf asks SiteOf first, then reads the route or the path.
 */
#include "FailureSite.h"

#include <cstdlib>

FailureSite SiteOf(FailureKind kind)
{
    // There is no default label, so a compiler that warns about unhandled enumerators points here
    // when a kind is added; left out, that kind would reach the abort below.
    switch (kind) {
    case FailureKind::PortMapUnreadable:
    case FailureKind::PortOfEndedSender:
    case FailureKind::PortAbsent:
    case FailureKind::PortVanished:
    case FailureKind::PortAccessRefused:
    case FailureKind::PortBusy:
    case FailureKind::PortNotSerial:
    case FailureKind::PortWithoutUart:
    case FailureKind::PortSettingsRefused:
    case FailureKind::PortUnexpected:
    case FailureKind::LineShared:
    case FailureKind::LineLost: return FailureSite::Port;
    case FailureKind::NoDestination:
    case FailureKind::FolderMissing:
    case FailureKind::PathThroughFile:
    case FailureKind::DestinationIsFolder:
    case FailureKind::WriteRefused:
    case FailureKind::ReadOnlyFileSystem:
    case FailureKind::DestinationBusy:
    case FailureKind::PipeWithoutReader:
    case FailureKind::DiskFull:
    case FailureKind::NameTooLong:
    case FailureKind::FileTooLarge:
    case FailureKind::NoReader:
    case FailureKind::DeviceError:
    case FailureKind::DestinationReplaced:
    case FailureKind::DestinationAltered:
    case FailureKind::DestinationUnexpected: return FailureSite::Destination;
    }
    // Only a value that names no kind comes here, which nothing makes.
    std::abort();
}

std::string PortShownAs(const PortRoute& route)
{
    return IsComName(route.comName) ? route.comName + " (" + route.target + ")" : route.target;
}

std::string SubjectOf(const ReceptionFailure& failure)
{
    // The site must be known before either field is read, since classifying a failure fills in
    // only the route or only the path.
    return SiteOf(failure.kind) == FailureSite::Port ? PortShownAs(failure.route) : failure.path;
}
