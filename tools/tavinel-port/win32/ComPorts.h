#pragma once

#include <string>
#include <vector>

// A serial port as Windows names it.
struct ComPort {
    std::string name;
    // What Device Manager calls it ("USB Serial Port (COM5)"); empty when
    // the system does not say.
    std::string friendlyName;
};

// The machine's COM ports, in the order of their numbers: the serial
// devices the system has named (HKLM\HARDWARE\DEVICEMAP\SERIALCOMM), each
// with the friendly name of the Ports class device of that COM name.
std::vector<ComPort> ListComPorts();
