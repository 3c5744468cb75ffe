#include "SerialLink.h"

#include "PortName.h"
#include "ReceptionSettings.h"
#include "WideText.h"

#include <algorithm>
#include <windows.h>

namespace {

// Reads wait for as many bytes as they ask for: the link asks for one byte
// at a time until the line has any, then for exactly what the driver holds.
// The usual "return at once" time-outs never return on a trickle under
// Wine.
constexpr COMMTIMEOUTS NoTimeouts{0, 0, 0, 0, 0};

bool ReadEnded(HANDLE handle, OVERLAPPED& read, DWORD& got, bool wait)
{
    return GetOverlappedResult(handle, &read, &got, wait ? TRUE : FALSE) != 0;
}

} // namespace

// Every communications call of the program on its port. One read of a single
// byte stays pending while the line is quiet; its event is what a reception
// sleeps on, so it wakes when a byte came or the line went.
struct CSerialLink::Port {
    bool IsOpen() const { return handle != INVALID_HANDLE_VALUE; }

    // Puts the settings back as Open found them; a line gone takes none.
    void PutFoundSettingsBack()
    {
        if (found && SetCommState(handle, &*found))
            dcb = *found;
        if (foundTimeouts)
            SetCommTimeouts(handle, &*foundTimeouts);
    }

    // Ends the pending read, and waits until it has: its byte buffer and
    // record must outlive it.
    void CancelRead()
    {
        if (!reading)
            return;
        CancelIoEx(handle, &read);
        DWORD got = 0;
        ReadEnded(handle, read, got, true);
        reading = false;
    }

    // No byte can come any more; the waiter wakes to see it.
    bool LineFailed()
    {
        reading = false;
        lost = true;
        SetEvent(arrival);
        return false;
    }

    // The pending read's byte, if it has come; false while it has not, or
    // when the line failed.
    bool TakeFirstByte(unsigned char* buffer, size_t& taken)
    {
        if (!reading)
            return true;
        DWORD got = 0;
        if (!ReadEnded(handle, read, got, false))
            return GetLastError() == ERROR_IO_INCOMPLETE ? false : LineFailed();
        reading = false;
        if (got == 1)
            buffer[taken++] = firstByte;
        return true;
    }

    // As many of the bytes the driver holds as there is room for.
    bool ReadQueued(unsigned char* buffer, size_t count, size_t& taken)
    {
        DWORD errors = 0;
        COMSTAT status{};
        if (!ClearCommError(handle, &errors, &status))
            return LineFailed();
        const DWORD asked = static_cast<DWORD>(std::min<size_t>(status.cbInQue, count - taken));
        if (asked == 0)
            return true;
        // The bytes are in the driver's queue already, so this read ends at once.
        DWORD got = 0;
        if (!ReadFile(handle, buffer + taken, asked, nullptr, &read)
            && GetLastError() != ERROR_IO_PENDING)
            return LineFailed();
        if (!ReadEnded(handle, read, got, true))
            return LineFailed();
        taken += got;
        return true;
    }

    // Leaves one byte's read pending while there is room; a byte that is there
    // already is taken at once, and the queue read again behind it.
    bool AwaitNextByte(unsigned char* buffer, size_t& taken)
    {
        if (!ReadFile(handle, &firstByte, 1, nullptr, &read)) {
            if (GetLastError() != ERROR_IO_PENDING)
                return LineFailed();
            reading = true;
            return false;
        }
        DWORD got = 0;
        if (!ReadEnded(handle, read, got, true))
            return LineFailed();
        if (got == 1)
            buffer[taken++] = firstByte;
        return got == 1;
    }

    // The port's settings as last read from it.
    DCB dcb{};
    // As Open found them, once read.
    std::optional<DCB> found;
    std::optional<COMMTIMEOUTS> foundTimeouts;
    HANDLE handle = INVALID_HANDLE_VALUE;
    // Set when a byte has arrived or the line has gone, and whenever no
    // read is pending, so that a waiter never sleeps over bytes.
    HANDLE arrival = nullptr;
    OVERLAPPED read{};
    unsigned char firstByte = 0;
    bool reading = false;
    // A read failed: the line has hung up or gone away.
    bool lost = false;
};

CSerialLink::CSerialLink() : port(std::make_unique<Port>())
{
}

CSerialLink::~CSerialLink()
{
    Close();
}

bool CSerialLink::Open(const std::string& portName, uint32_t baudRate,
                       const std::string& interfaceName, PortUse)
{
    Close();
    gone = false;
    openFailure = {RouteOf(portName), PortOpenStep::Opening, 0};
    if (openFailure.route.error != 0) {
        SetLastError(static_cast<DWORD>(openFailure.route.error));
        return Failed(PortOpenStep::Opening);
    }
    // No sharing: a second reader would take the reception's bytes.
    port->handle = CreateFileW(WideText(openFailure.route.openedPath).c_str(),
                               GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                               FILE_FLAG_OVERLAPPED, nullptr);
    if (!port->IsOpen())
        return Failed(PortOpenStep::Opening);
    port->arrival = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    if (port->arrival == nullptr) {
        Failed(PortOpenStep::Opening);
        Close();
        return false;
    }
    port->read.hEvent = port->arrival;
    return Configure(baudRate, interfaceName);
}

bool CSerialLink::Configure(uint32_t baudRate, const std::string& interfaceName)
{
    const HANDLE handle = port->handle;
    COMMTIMEOUTS timeouts{};
    if (!GetCommState(handle, &port->dcb) || !GetCommTimeouts(handle, &timeouts))
        return Failed(PortOpenStep::Configuring);
    port->found = port->dcb;
    port->foundTimeouts = timeouts;
    DCB line = port->dcb;
    line.BaudRate = baudRate;
    line.fRtsControl = SwitchesRtsOff(interfaceName) ? RTS_CONTROL_DISABLE : RTS_CONTROL_HANDSHAKE;
    // Whatever a program before us left that drops or changes bytes goes, as
    // on Linux: XON/XOFF would swallow the 0x11 and 0x13 of a binary file,
    // null stripping its zeros, the error character a byte with a parity
    // error, DSR sensitivity every byte that comes while DSR is low.
    line.fBinary = TRUE;
    line.fOutX = FALSE;
    line.fInX = FALSE;
    line.fNull = FALSE;
    line.fErrorChar = FALSE;
    line.fDsrSensitivity = FALSE;
    COMMTIMEOUTS none = NoTimeouts;
    // SetCommState may take a speed the port does not offer without failing;
    // the speed read back tells. Wine does not read fRtsControl back as set.
    bool took = SetCommState(handle, &line) && GetCommState(handle, &port->dcb);
    if (took && port->dcb.BaudRate != baudRate) {
        SetLastError(ERROR_INVALID_PARAMETER);
        took = false;
    }
    took = took && SetCommTimeouts(handle, &none);
    if (!took) {
        const DWORD reason = GetLastError();
        port->PutFoundSettingsBack();
        SetLastError(reason);
        return Failed(PortOpenStep::Configuring);
    }
    return true;
}

bool CSerialLink::Failed(PortOpenStep step)
{
    openFailure.step = step;
    openFailure.error = static_cast<int>(GetLastError());
    return false;
}

size_t CSerialLink::ReadWaiting(unsigned char* buffer, size_t count)
{
    if (!port->IsOpen() || gone || count == 0)
        return 0;
    size_t taken = 0;
    if (port->TakeFirstByte(buffer, taken)) {
        while (taken < count && port->ReadQueued(buffer, count, taken) && taken < count
               && port->AwaitNextByte(buffer, taken)) {
        }
    }
    if (!port->reading)
        SetEvent(port->arrival);
    gone = port->lost;
    return taken;
}

void CSerialLink::Close()
{
    if (port->IsOpen()) {
        port->CancelRead();
        port->PutFoundSettingsBack();
        CloseHandle(port->handle);
    }
    if (port->arrival != nullptr)
        CloseHandle(port->arrival);
    port->arrival = nullptr;
    port->read = {};
    port->reading = false;
    port->lost = false;
    port->found.reset();
    port->foundTimeouts.reset();
    port->handle = INVALID_HANDLE_VALUE;
}

bool CSerialLink::IsOpen() const
{
    return port->IsOpen();
}

LineHandle CSerialLink::Handle() const
{
    return port->handle;
}

LineHandle CSerialLink::Arrival() const
{
    return port->arrival != nullptr ? port->arrival : INVALID_HANDLE_VALUE;
}

std::optional<LineSettings> CSerialLink::Settings() const
{
    if (!port->IsOpen())
        return std::nullopt;
    const DCB& dcb = port->dcb;
    LineSettings settings;
    settings.bitsPerSecond = dcb.BaudRate;
    settings.rtsHandshake = dcb.fRtsControl == RTS_CONTROL_HANDSHAKE;
    settings.raw = dcb.fBinary && !dcb.fInX && !dcb.fOutX && !dcb.fNull && !dcb.fErrorChar;
    return settings;
}

std::optional<bool> CSerialLink::OpenedAgain(bool)
{
    return std::nullopt;
}

LineHandle CSerialLink::OpensArrival() const
{
    return INVALID_HANDLE_VALUE;
}

bool WaitUntilSent(LineHandle line)
{
    return FlushFileBuffers(line) != 0;
}

int BytesUnsent(LineHandle line)
{
    COMSTAT status{};
    DWORD errors = 0;
    return ClearCommError(line, &errors, &status) ? static_cast<int>(status.cbOutQue) : -1;
}
