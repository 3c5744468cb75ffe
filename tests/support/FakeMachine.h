#pragma once

#include "PortName.h"
#include "PtyPair.h"
#include "TempFolder.h"

#include <string>

// A machine's device folders in a temporary folder: a sysfs with tty class
// entries and USB descriptors, a /dev with /dev/serial/by-id, and a /proc
// with the consoles. Each device
// node is a link to a real pseudo-terminal, so that it opens as a device does.
class FakeMachine {
public:
    struct UsbAdapter {
        std::string byIdName;
        std::string ttyName;
        std::string manufacturer;
        std::string product;
        std::string serial;
        std::string vendorId;
        std::string productId;
    };

    FakeMachine();

    // Plugged in: the by-id link, the node leading to `node`, the sysfs entry.
    void Plug(const UsbAdapter& adapter, const std::string& node);
    // A 8250 port; `uartType` 0 says that no UART answered.
    void AddBuiltInPort(const std::string& ttyName, int uartType, const std::string& node);
    // A tty with no device behind it, as consoles are.
    void AddConsole(const std::string& ttyName);
    // The kernel's console is `ttyName` (and the virtual terminal tty0), as
    // /sys/class/tty/console/active and /proc/consoles say.
    void MakeSystemConsole(const std::string& ttyName);

    const SystemPaths& System() const { return system; }
    std::string Root() const { return folder.Path(""); }
    std::string DevPath(const std::string& name) const { return system.dev + "/" + name; }
    std::string ById(const std::string& byIdName) const { return system.dev + "/serial/by-id/" + byIdName; }

private:
    void MakeTtyEntry(const std::string& deviceFolder, const std::string& ttyName);

    TempFolder folder;
    SystemPaths system;
};
