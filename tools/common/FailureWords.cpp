/*
 * Turns the record of a failed reception into one translated sentence. ToolFailureReason sends it
 * to the port's or the destination's switch by the order of the failure kinds; the switch picks
 * the sentence, and small helpers word the cases that depend on further details, such as the
 * holders, the access group or the port map. ToolFileErrorMessage has a switch of its own for
 * writes, so one kind can have two wordings: a full disk is "disk full" in one and "Disk full
 * while writing" in the other.
 */
#include "FailureWords.h"

#include "FailureClassification.h"
#include "FailureReasons.h"
#include "Translation.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

using Translation::Fill;
using Translation::Tr;

namespace {

// "minicom (pid 1234), cat (pid 99)"
std::string HolderList(const std::vector<FileHolder>& holders)
{
    // The separator goes before each holder but the first, so an empty list gives an empty string.
    std::string list;
    for (const FileHolder& holder : holders)
        list += (list.empty() ? "" : ", ") + Fill(Tr("%1 (pid %2)"), {holder.name, std::to_string(holder.pid)});
    return list;
}

std::string Busy(const std::string& what, const std::vector<FileHolder>& holders)
{
    // Without known holders the sentence must end early, or it would close with a colon and
    // nothing after it.
    if (holders.empty())
        return Fill(Tr("%1 is in use by another program."), {what});
    return Fill(Tr("%1 is in use by another program: %2."), {what, HolderList(holders)});
}

std::string Refused(const std::string& what, const DeviceAccess& access)
{
    // Without a group there is nothing to advise joining, so the refusal stands alone.
    if (access.group.empty())
        return Fill(Tr("Access to %1 refused."), {what});
    // A session keeps the groups it had at login, so someone who has joined since needs only a new
    // login, not the usermod command.
    if (access.joinedSinceLogin)
        return Fill(Tr("Access to %1 refused: log out and in again to be in the group %2."), {what, access.group});
    // $USER is left as it is for the user's own shell to replace when the command is pasted.
    return Fill(Tr("Access to %1 refused: join the group %2 (sudo usermod -aG %2 $USER), then log out and in "
                   "again."),
                {what, access.group});
}

std::string Absent(const std::string& what, const PortRoute& route)
{
    // Comes first because a COM name without a map entry leads to no device, so asking about an
    // adapter would mislead.
    if (!route.mapped && IsComName(route.comName))
        return Fill(Tr("%1 does not exist on this machine."), {what});
    // Searching backwards from position 0 can match only at the start, so this tests a prefix:
    // "/dev/serial/by-id/x" matches, "/mnt/dev/serial/x" does not.
    if (route.target.rfind("/dev/serial/", 0) == 0)
        return Fill(Tr("%1 is absent: is the adapter plugged in?"), {what});
    return Fill(Tr("%1 is absent."), {what});
}

// A COM name whose map entry could not be read: nothing was opened.
std::string MapUnreadable(const ReceptionFailure& failure)
{
    // The map is the folder that holds the entry: an opened path ending in "ports/COM3" gives the
    // path up to "ports".
    const std::string map = std::filesystem::path(failure.route.openedPath).parent_path().string();
    // The folder to make readable may lie above the map; the map itself is named when no such
    // folder was found.
    const std::string& folder = failure.unsearchableFolder.empty() ? map : failure.unsearchableFolder;
    // Only a refusal for lack of rights can be cured with chmod; other errors get their name
    // instead of advice.
    if (failure.error == EACCES || failure.error == EPERM)
        return Fill(Tr("%1: the port map %2 cannot be read: make %3 readable (chmod u+rwx %3)."),
                    {failure.route.comName, map, folder});
    return Fill(Tr("%1: the port map %2 cannot be read (error %3)."),
                {failure.route.comName, map, ErrorName(failure.error)});
}

std::string PortReason(const ReceptionFailure& failure)
{
    const std::string what = PortShownAs(failure.route);
    switch (failure.kind) {
    case FailureKind::PortMapUnreadable: return MapUnreadable(failure);
    case FailureKind::PortOfEndedSender:
        // The command takes the COM name itself, while the start of the sentence shows the port as
        // PortShownAs words it.
        return Fill(Tr("%1 led to a tavinel-send that has ended: start it again, or remove the entry "
                       "(tavinel-port unmap %2)."),
                    {what, failure.route.comName});
    case FailureKind::LineShared:
        // Both wordings warn that bytes may be lost; only the one with known holders can tell the
        // user what to close.
        if (failure.holders.empty())
            return Fill(Tr("%1: another program opened the port during the reception and may have taken bytes."),
                        {what});
        return Fill(Tr("%1 was opened by another program during the reception: %2; close it and start again, "
                       "the file may lack bytes."),
                    {what, HolderList(failure.holders)});
    case FailureKind::PortWithoutUart: return Fill(Tr("%1 has no serial port behind it."), {what});
    case FailureKind::PortAbsent: return Absent(what, failure.route);
    case FailureKind::PortVanished: return Fill(Tr("%1 does not answer: the device is gone."), {what});
    case FailureKind::PortAccessRefused: return Refused(what, failure.access);
    case FailureKind::PortBusy: return Busy(what, failure.holders);
    case FailureKind::PortNotSerial: return Fill(Tr("%1 is not a serial port."), {what});
    case FailureKind::PortSettingsRefused:
        return Fill(Tr("%1 refuses the line's settings (speed, RTS handshaking)."), {what});
    case FailureKind::LineLost: return Fill(Tr("%1 no longer answers: the line was lost."), {what});
    // Kinds without a case end here with the error's name, so a kind added without words of its
    // own still gives a usable sentence, and the compiler does not point it out.
    default: return Fill(Tr("Cannot open %1 (error %2)."), {what, ErrorName(failure.error)});
    }
}

std::string DestinationReason(const ReceptionFailure& failure)
{
    // The sentences show the path as the failure carries it; only a missing folder is named
    // separately.
    const std::string& shown = failure.path;
    switch (failure.kind) {
    case FailureKind::NoDestination: return Tr("No destination file was given.");
    case FailureKind::FolderMissing:
        return Fill(Tr("%1: the folder %2 does not exist."), {shown, failure.missingFolder});
    case FailureKind::PathThroughFile: return Fill(Tr("%1: a part of the path is not a folder."), {shown});
    case FailureKind::DestinationIsFolder: return Fill(Tr("%1 is a folder."), {shown});
    case FailureKind::WriteRefused: return Fill(Tr("%1: no right to write here."), {shown});
    case FailureKind::ReadOnlyFileSystem: return Fill(Tr("%1: read-only file system."), {shown});
    case FailureKind::DestinationBusy: return Busy(shown, failure.holders);
    case FailureKind::PipeWithoutReader: return Fill(Tr("%1 is a named pipe without a reader."), {shown});
    case FailureKind::DiskFull: return Fill(Tr("%1: disk full."), {shown});
    case FailureKind::NameTooLong: return Fill(Tr("%1: name too long."), {shown});
    default: return Fill(Tr("Cannot create %1 (error %2)."), {shown, ErrorName(failure.error)});
    }
}

} // namespace

std::string ToolFailureReason(const ReceptionFailure& failure)
{
    // Relies on the order of FailureKind: port and line kinds must stand up to LineLost,
    // destination kinds after it. A port kind added behind LineLost would be reported as "Cannot
    // create" with the destination's path.
    return failure.kind <= FailureKind::LineLost ? PortReason(failure) : DestinationReason(failure);
}

std::string ToolFileErrorMessage(const ReceptionFailure& failure)
{
    const std::string& path = failure.path;
    switch (failure.kind) {
    case FailureKind::DestinationReplaced:
        return Fill(Tr("The file %1 was deleted or replaced during the reception."), {path});
    case FailureKind::DestinationAltered:
        return Fill(Tr("The file %1 was changed by another program during the reception."), {path});
    case FailureKind::DiskFull: return Fill(Tr("Disk full while writing %1."), {path});
    // Both kinds share a sentence here, although DestinationReason tells them apart.
    case FailureKind::WriteRefused:
    case FailureKind::ReadOnlyFileSystem: return Fill(Tr("Access to %1 was refused."), {path});
    case FailureKind::FileTooLarge: return Fill(Tr("File size limit exceeded while writing %1."), {path});
    case FailureKind::NoReader: return Fill(Tr("No program reads %1 any more."), {path});
    case FailureKind::DeviceError: return Fill(Tr("An input/output error occurred while writing %1."), {path});
    default: return Fill(Tr("An unexpected error occurred while writing %1."), {path});
    }
}
