/*
 * Sorts Windows error numbers into the failure kinds a reception reports, with one function each
 * for opening a port, creating the destination and writing to it. The step matters, because the
 * same number can mean different things: ERROR_ACCESS_DENIED is a busy port in PortKind but a
 * refused write in CreationKind and WriteKind. PortKind may give no kind at all, while the two
 * file functions fall back on DestinationUnexpected. ErrorName stands apart from the kinds and
 * turns a number into text.
 */
#include "ErrorKinds.h"

#include <string>
#include <windows.h>

// Opening a COM port that another program holds fails with
// ERROR_ACCESS_DENIED: Windows gives a port to one program at a time.
std::optional<FailureKind> PortKind(const PortOpenFailure& failure, const SystemPaths&)
{
    // Only the error number decides: the step and the route in the failure are not looked at.
    switch (failure.error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return FailureKind::PortAbsent;
    case ERROR_GEN_FAILURE:
    case ERROR_DEVICE_NOT_CONNECTED:
    case ERROR_NOT_READY:
    case ERROR_OPERATION_ABORTED:
        return FailureKind::PortVanished;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
        return FailureKind::PortBusy;
    // The communications calls give these for a handle that opened well but is no serial device,
    // so they tend to come from the configuring step.
    case ERROR_INVALID_FUNCTION:
    case ERROR_INVALID_HANDLE:
        return FailureKind::PortNotSerial;
    // No kind rather than a guessed one. ERROR_INVALID_PARAMETER, which CSerialLink::Configure
    // sets when the port did not take the speed, ends here too.
    default:
        return std::nullopt;
    }
}

namespace {

// The names are string literals, so the pointers hold for the program's whole life.
struct ErrorSymbol {
    DWORD error;
    const char* name;
};

// The errors this program tells apart, by the names Windows' documentation
// gives them.
constexpr ErrorSymbol ErrorSymbols[] = {
    {ERROR_INVALID_FUNCTION, "ERROR_INVALID_FUNCTION"},
    {ERROR_FILE_NOT_FOUND, "ERROR_FILE_NOT_FOUND"},
    {ERROR_PATH_NOT_FOUND, "ERROR_PATH_NOT_FOUND"},
    {ERROR_ACCESS_DENIED, "ERROR_ACCESS_DENIED"},
    {ERROR_INVALID_HANDLE, "ERROR_INVALID_HANDLE"},
    {ERROR_WRITE_PROTECT, "ERROR_WRITE_PROTECT"},
    {ERROR_NOT_READY, "ERROR_NOT_READY"},
    {ERROR_CRC, "ERROR_CRC"},
    {ERROR_GEN_FAILURE, "ERROR_GEN_FAILURE"},
    {ERROR_SHARING_VIOLATION, "ERROR_SHARING_VIOLATION"},
    {ERROR_LOCK_VIOLATION, "ERROR_LOCK_VIOLATION"},
    {ERROR_HANDLE_DISK_FULL, "ERROR_HANDLE_DISK_FULL"},
    {ERROR_NOT_SUPPORTED, "ERROR_NOT_SUPPORTED"},
    {ERROR_INVALID_PARAMETER, "ERROR_INVALID_PARAMETER"},
    {ERROR_BROKEN_PIPE, "ERROR_BROKEN_PIPE"},
    {ERROR_DISK_FULL, "ERROR_DISK_FULL"},
    {ERROR_INVALID_NAME, "ERROR_INVALID_NAME"},
    {ERROR_FILENAME_EXCED_RANGE, "ERROR_FILENAME_EXCED_RANGE"},
    {ERROR_FILE_TOO_LARGE, "ERROR_FILE_TOO_LARGE"},
    {ERROR_NO_DATA, "ERROR_NO_DATA"},
    {ERROR_OPERATION_ABORTED, "ERROR_OPERATION_ABORTED"},
    {ERROR_FILE_EXISTS, "ERROR_FILE_EXISTS"},
    {ERROR_DIRECTORY, "ERROR_DIRECTORY"},
    {ERROR_CANT_ACCESS_FILE, "ERROR_CANT_ACCESS_FILE"},
    {ERROR_DEVICE_NOT_CONNECTED, "ERROR_DEVICE_NOT_CONNECTED"},
};

} // namespace

// A number without a case gives DestinationUnexpected, for example the ERROR_CANT_ACCESS_FILE that
// DestinationFile::Open sets for a refused link.
FailureKind CreationKind(int error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return FailureKind::FolderMissing;
    // Windows gives this when something on the path is used as a folder but is not one.
    case ERROR_DIRECTORY: return FailureKind::PathThroughFile;
    case ERROR_ACCESS_DENIED: return FailureKind::WriteRefused;
    case ERROR_WRITE_PROTECT: return FailureKind::ReadOnlyFileSystem;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return FailureKind::DestinationBusy;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return FailureKind::DiskFull;
    case ERROR_FILENAME_EXCED_RANGE: return FailureKind::NameTooLong;
    default: return FailureKind::DestinationUnexpected;
    }
}

FailureKind WriteKind(int error)
{
    switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return FailureKind::DiskFull;
    case ERROR_ACCESS_DENIED: return FailureKind::WriteRefused;
    case ERROR_WRITE_PROTECT: return FailureKind::ReadOnlyFileSystem;
    case ERROR_FILE_TOO_LARGE: return FailureKind::FileTooLarge;
    // The destination may be a pipe: both numbers mean that its reading end has closed or is
    // closing.
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA: return FailureKind::NoReader;
    case ERROR_CRC:
    case ERROR_GEN_FAILURE: return FailureKind::DeviceError;
    default: return FailureKind::DestinationUnexpected;
    }
}

// Windows names neither a group that would give the right to a port nor
// the holders of one: the kind says all there is.
void AddPortContext(ReceptionFailure&)
{
}

// Searches the table from the top, so 5 gives "ERROR_ACCESS_DENIED".
std::string ErrorName(int error)
{
    for (const ErrorSymbol& symbol : ErrorSymbols)
        if (symbol.error == static_cast<DWORD>(error))
            return symbol.name;
    // A number outside the table is still shown, as its decimal digits.
    return std::to_string(error);
}
