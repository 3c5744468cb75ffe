#pragma once

#include "PortName.h"

#include <optional>
#include <string>
#include <vector>

// A serial device of this machine, as sysfs and /dev/serial/by-id show it.
struct SerialDevice {
    enum class Kind { UsbAdapter, BuiltIn, Other };
    Kind kind = Kind::Other;
    // The name to give it: the stable /dev/serial/by-id name of an adapter
    // when it has one, otherwise its /dev node.
    std::string path;
    // The /dev node the name stands for today (/dev/ttyUSB0).
    std::string node;
    // From the USB device's descriptors; empty when it gives none.
    std::string manufacturer;
    std::string product;
    std::string serial;
    std::string usbId;
    // The kernel's console: its messages and a login share the line.
    bool console = false;
};

struct SerialDevices {
    std::vector<SerialDevice> present;
    // Built-in port names (/dev/ttyS1) with no UART behind them: the kernel
    // makes a few whatever the hardware.
    std::vector<std::string> withoutUart;
};

SerialDevices ListSerialDevices(const SystemPaths& system = {});

// The device a path leads to, when it is one of ListSerialDevices().
std::optional<SerialDevice> FindSerialDevice(const std::string& path, const SystemPaths& system = {});

bool IsPseudoTerminal(const std::string& path);

// What the device a path leads to is, in a word or two: the USB adapter's
// product, "pseudo-terminal"; empty when nothing more is known.
std::string ProductName(const std::string& path, const SystemPaths& system = {});

// True when `path` names a built-in port (/dev/ttyS1) with no UART behind it.
bool IsBuiltInWithoutUart(const std::string& path, const SystemPaths& system = {});
