#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The release of the sending program. How each frames its transfer, and the
// order the window lists them in, is in ReleaseFraming.h; the window's items
// carry these values, so nothing depends on their numbers or on the list's
// order.
enum class ProtocolVariant { Tavinel18 = 0, Tavinel17 = 1, Tavinel16 = 2 };

// The interface between the port and the line. "SB 87" switches RTS
// handling off; any other name, "FXI" included, selects RTS handshaking.
enum class LineInterface { Fxi, Sb87 };
// Every interface, in the window's list order.
inline constexpr std::array<LineInterface, 2> LineInterfaces{LineInterface::Fxi, LineInterface::Sb87};
namespace InterfaceName {
inline constexpr std::string_view Fxi = "FXI";
inline constexpr std::string_view Sb87 = "SB 87";
} // namespace InterfaceName

inline std::string_view InterfaceNameOf(LineInterface lineInterface)
{
    return lineInterface == LineInterface::Sb87 ? InterfaceName::Sb87 : InterfaceName::Fxi;
}
// Compared byte for byte: "sb 87" or "SB87" is not the SB 87 interface.
inline bool SwitchesRtsOff(std::string_view interfaceName)
{
    return interfaceName == InterfaceName::Sb87;
}
// The interface exactly so named; empty for any other name.
inline std::optional<LineInterface> InterfaceNamed(std::string_view text)
{
    if (text == InterfaceName::Fxi)
        return LineInterface::Fxi;
    if (text == InterfaceName::Sb87)
        return LineInterface::Sb87;
    return std::nullopt;
}

// The line speeds a Tavinel link runs at, in bits per second, in the order
// the window's speed list offers them; each item carries its speed, never a
// place in this table.
inline constexpr std::array<uint32_t, 6> LineSpeeds{115200, 57600, 38400, 19200, 9600, 4800};

inline bool IsLineSpeed(uint32_t bitsPerSecond)
{
    for (uint32_t speed : LineSpeeds)
        if (speed == bitsPerSecond)
            return true;
    return false;
}
// "115200 bps": how the window's speed list names a speed.
inline std::string SpeedText(uint32_t bitsPerSecond)
{
    return std::to_string(bitsPerSecond) + " bps";
}

// The byte counts a user may ask for, for the releases whose framing carries
// no count.
inline constexpr int32_t ByteCountMinimum = 0;
inline constexpr int32_t ByteCountMaximum = 1048576;

// "COM1".."COM4", the PC's serial ports, exactly so written: 1 to 4, or 0
// for any other name.
inline int ComNumber(std::string_view portName)
{
    if (portName.size() != 4 || portName.substr(0, 3) != "COM")
        return 0;
    const char digit = portName[3];
    return digit >= '1' && digit <= '4' ? digit - '0' : 0;
}
inline bool IsComName(std::string_view portName)
{
    return ComNumber(portName) != 0;
}

// The settings of one reception, as the window's controls hold them when the
// user starts it. Their defaults are the window's at start.
struct ReceptionSettings {
    ProtocolVariant variant = ProtocolVariant::Tavinel18;
    // "COM1".."COM4" or a device path.
    std::string portName = "COM2";
    // In bits per second.
    uint32_t lineSpeed = LineSpeeds.front();
    LineInterface lineInterface = LineInterface::Fxi;
    // The user's count; release 1.8 replaces it with the sender's.
    int32_t byteCount = 0;
    std::string destinationPath;
};
