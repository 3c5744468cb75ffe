#pragma once

#include <cstdint>

// What a reception sets on its port, as read back from it, in words of our
// own rather than the system's record (termios, DCB). Every other setting of
// the line (data bits, parity, stop bits) is kept as the port had it.
struct LineSettings {
    // In bits per second; 0 for a speed that is none of the line's.
    uint32_t bitsPerSecond = 0;
    // RTS/CTS handshaking, which every interface but "SB 87" selects.
    bool rtsHandshake = false;
    // Bytes pass untouched: no echo, no line editing, no XON/XOFF.
    bool raw = false;

    bool operator==(const LineSettings&) const = default;
};
