#include "SerialLink.h"

#include "PortName.h"

#include <windows.h>

// Windows' serial port is yet to come: the link opens nothing, so that a
// reception ends at once as a port that could not be opened.
struct CSerialLink::Port {
};

CSerialLink::CSerialLink() : port(std::make_unique<Port>())
{
}

CSerialLink::~CSerialLink()
{
    Close();
}

bool CSerialLink::Open(const std::string& portName, uint32_t, const std::string&, PortUse)
{
    Close();
    gone = false;
    openFailure = {RouteOf(portName), PortOpenStep::Opening, 0};
    SetLastError(ERROR_NOT_SUPPORTED);
    return Failed(PortOpenStep::Opening);
}

bool CSerialLink::Failed(PortOpenStep step)
{
    openFailure.step = step;
    openFailure.error = static_cast<int>(GetLastError());
    return false;
}

size_t CSerialLink::ReadWaiting(unsigned char*, size_t)
{
    return 0;
}

void CSerialLink::Close()
{
}

bool CSerialLink::IsOpen() const
{
    return false;
}

LineHandle CSerialLink::Handle() const
{
    return INVALID_HANDLE_VALUE;
}

std::optional<LineSettings> CSerialLink::Settings() const
{
    return std::nullopt;
}

std::optional<bool> CSerialLink::OpenedAgain()
{
    return std::nullopt;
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
