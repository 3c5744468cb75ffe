/*
 * Builds a small imitation of Linux's /sys, /dev and /proc in a temporary folder, so that port
 * discovery can be tested without hardware. The constructor lays down the base folders that the
 * other methods link into, and system holds the three roots.
 */
#include "FakeMachine.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Ends the value with a newline, as sysfs does. The folder must exist already: the stream does not
// create it and fails silently.
void WriteAttribute(const fs::path& file, const std::string& value)
{
    std::ofstream(file) << value << '\n';
}

} // namespace

FakeMachine::FakeMachine()
{
    system.sysfs = folder.Path("sys");
    system.dev = folder.Path("dev");
    system.proc = folder.Path("proc");
    fs::create_directories(system.proc);
    fs::create_directories(system.sysfs + "/class/tty");
    fs::create_directories(system.dev + "/serial/by-id");
}

void FakeMachine::MakeTtyEntry(const std::string& deviceFolder, const std::string& ttyName)
{
    const fs::path tty = fs::path(deviceFolder) / "tty" / ttyName;
    fs::create_directories(tty);
    // Relative to the folder holding the link: three steps up reach the parent of deviceFolder,
    // and its name leads back into it.
    fs::create_symlink("../../../" + fs::path(deviceFolder).filename().string(), tty / "device");
    fs::create_symlink(tty, fs::path(system.sysfs) / "class/tty" / ttyName);
}

void FakeMachine::Plug(const UsbAdapter& adapter, const std::string& node)
{
    // As the kernel lays it out: USB device, interface, serial port, tty.
    const fs::path usbDevice = fs::path(system.sysfs) / "devices/pci0000:00/0000:00:14.0/usb1" / ("1-" + adapter.serial);
    const fs::path port = usbDevice / ("1-" + adapter.serial + ":1.0") / adapter.ttyName;
    fs::create_directories(port);
    // The identity sits two levels above the port folder, so a reader starting at the tty's device
    // link has to climb to it.
    WriteAttribute(usbDevice / "idVendor", adapter.vendorId);
    WriteAttribute(usbDevice / "idProduct", adapter.productId);
    WriteAttribute(usbDevice / "manufacturer", adapter.manufacturer);
    WriteAttribute(usbDevice / "product", adapter.product);
    WriteAttribute(usbDevice / "serial", adapter.serial);
    MakeTtyEntry(port.string(), adapter.ttyName);
    fs::create_symlink(node, DevPath(adapter.ttyName));
    fs::create_symlink("../../" + adapter.ttyName, ById(adapter.byIdName));
}

void FakeMachine::AddBuiltInPort(const std::string& ttyName, int uartType, const std::string& node)
{
    const fs::path platform = fs::path(system.sysfs) / "devices/platform/serial8250";
    fs::create_directories(platform);
    MakeTtyEntry(platform.string(), ttyName);
    // Must follow MakeTtyEntry, which creates this folder.
    WriteAttribute(platform / "tty" / ttyName / "type", std::to_string(uartType));
    fs::create_symlink(node, DevPath(ttyName));
}

// Gets no device link and no /dev entry, unlike the ports above.
void FakeMachine::AddConsole(const std::string& ttyName)
{
    const fs::path tty = fs::path(system.sysfs) / "devices/virtual/tty" / ttyName;
    fs::create_directories(tty);
    fs::create_symlink(tty, fs::path(system.sysfs) / "class/tty" / ttyName);
}

void FakeMachine::MakeSystemConsole(const std::string& ttyName)
{
    // Creates the folder that the active file is written into through the class link.
    AddConsole("console");
    WriteAttribute(fs::path(system.sysfs) / "class/tty/console/active", "tty0 " + ttyName);
    std::ofstream(fs::path(system.proc) / "consoles")
        << ttyName << "                -W- (EC p a)    4:64\n"
        << "tty0                 -WU (E  p  )    4:1\n";
}
