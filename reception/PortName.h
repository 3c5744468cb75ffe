#pragma once

#include <string>

// "COM1".."COM4" name the PC's serial ports. On Linux each may be pointed at
// any device (a USB adapter, a pseudo-terminal) by the per-user port map entry
// ${XDG_CONFIG_HOME:-$HOME/.config}/tavinel/ports/COMn; without an entry it is
// /dev/ttyS0../dev/ttyS3. Any other name is a path and is used as given.
std::string PortMapFolder();
std::string ResolvePortName(const std::string& portName);
