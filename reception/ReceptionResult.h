#pragma once

#include "DeviceAccess.h"
#include "FileHolders.h"
#include "PortName.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// How a reception ended.
enum class ReceptionEnding {
    // Every data byte is in the file, checked, flushed and closed.
    Complete,
    // The user (or a signal, a time-out) stopped it; what came is kept.
    Stopped,
    // The line went away (adapter unplugged, sender's side hung up), or
    // another program began to read it (FailureKind::LineShared).
    ReadFailed,
    // A write to the destination failed; what was written before is kept.
    WriteFailed,
    PortNotOpened,
    FileNotCreated,
    // Every byte arrived and was written, but the file was then found
    // deleted, replaced or changed by another program, or would not flush.
    FileCheckFailed,
};

// What went wrong, decided once from the failed call's errno and where it
// happened. The words for it come later, each user in its own language.
enum class FailureKind {
    // Opening the port
    // The port map entry could not be read (a folder on the way closed to
    // the user): nothing was opened in its place.
    PortMapUnreadable,
    // The entry leads to the line of a tavinel-send that has ended, whose
    // process number may now be another program's.
    PortOfEndedSender,
    PortAbsent,
    PortVanished,
    PortAccessRefused,
    PortBusy,
    PortNotSerial,
    PortWithoutUart,
    PortSettingsRefused,
    PortUnexpected,
    // The line, once open
    // Another program opened the port during the reception and may have
    // taken some of its bytes.
    LineShared,
    LineLost,
    // The destination file
    NoDestination,
    FolderMissing,
    PathThroughFile,
    DestinationIsFolder,
    WriteRefused,
    ReadOnlyFileSystem,
    DestinationBusy,
    PipeWithoutReader,
    DiskFull,
    NameTooLong,
    FileTooLarge,
    NoReader,
    DeviceError,
    DestinationReplaced,
    DestinationAltered,
    DestinationUnexpected,
};

// A failure with what its words need, gathered when it happened.
struct ReceptionFailure {
    FailureKind kind = FailureKind::PortUnexpected;
    // The failed call's errno; 0 where no call failed (a file found changed).
    int error = 0;
    // For the port: where its name led in this attempt.
    PortRoute route = {};
    // For the destination: its full path.
    std::string path = {};
    // Who else has a busy port or file open.
    std::vector<FileHolder> holders = {};
    // For a port refused: the group that would give the right.
    DeviceAccess access = {};
    // For a missing folder: the deepest one missing.
    std::string missingFolder = {};
    // For a port map that could not be read: the folder the user may not
    // look in.
    std::string unsearchableFolder = {};
};

// What one reception did.
struct ReceptionResult {
    ReceptionEnding ending = ReceptionEnding::Complete;
    // The data byte count: the user's, or the sender's once it has sent it.
    std::optional<uint32_t> expectedCount = {};
    // Data bytes that reached the file.
    uint64_t bytesWritten = 0;
    // Whether any byte came from the sender.
    bool anythingReceived = false;
    std::optional<ReceptionFailure> failure = {};
    // After a Stop or a lost line: the file found gone, replaced or changed
    // by another program, or failing to flush. The bytes written are then
    // not all in the file that the path names.
    std::optional<ReceptionFailure> fileCheck = {};
};
