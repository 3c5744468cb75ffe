/*
 * Lists the machine's serial devices by joining the by-id links under the dev folder with the tty
 * folders of sysfs. ListSerialDevices takes the by-id adapters first and notes their nodes, so
 * that the sysfs pass adds only devices not yet listed, then marks the consoles over the whole
 * result. FindSerialDevice and ProductName build that list afresh at each call, so they see
 * devices come and go but cost a full scan. IsBuiltInWithoutUart asks sysfs directly.
 */
#include "SerialDevices.h"

#include "SystemConsoles.h"

#include <algorithm>
#include <fstream>
#include <filesystem>
#include <set>

namespace fs = std::filesystem;

namespace {

std::string ReadAttribute(const fs::path& file)
{
    std::ifstream in(file);
    std::string value;
    std::getline(in, value);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\n'))
        value.pop_back();
    return value;
}

// The 8250 driver registers ttyS ports whether or not a UART answers; those
// without one report the type "unknown", 0.
bool HasUart(const fs::path& ttyFolder)
{
    // A missing or unreadable type file reads as empty and counts as no UART, just like "0".
    const std::string type = ReadAttribute(ttyFolder / "type");
    return !type.empty() && type != "0";
}

// The USB device a tty hangs from: the first folder above the tty's device
// that carries the USB descriptors.
void ReadUsbDescriptors(const SystemPaths& system, const std::string& ttyName, SerialDevice& device)
{
    std::error_code missing;
    const fs::path root = fs::weakly_canonical(system.sysfs, missing);
    fs::path folder = fs::canonical(fs::path(system.sysfs) / "class/tty" / ttyName / "device", missing);
    if (missing)
        return;
    // From .../1-2/1-2:1.0/ttyUSB0 the climb passes 1-2:1.0 and stops at 1-2, the first folder
    // with idVendor. A port that is not on USB reaches the root of sysfs without a match, and the
    // device keeps the kind it came with.
    for (; folder.has_relative_path() && folder != root; folder = folder.parent_path()) {
        if (!fs::exists(folder / "idVendor", missing))
            continue;
        device.kind = SerialDevice::Kind::UsbAdapter;
        device.manufacturer = ReadAttribute(folder / "manufacturer");
        device.product = ReadAttribute(folder / "product");
        device.serial = ReadAttribute(folder / "serial");
        device.usbId = ReadAttribute(folder / "idVendor") + ":" + ReadAttribute(folder / "idProduct");
        return;
    }
}

// What a path leads to, for comparing two names of one device.
std::string Canonical(const std::string& path)
{
    // A path that does not exist cannot be resolved and is only tidied as text, so two absent
    // names match when they are spelled alike after normalising.
    std::error_code missing;
    const fs::path canonical = fs::canonical(path, missing);
    return missing ? fs::path(path).lexically_normal().string() : canonical.string();
}

// ttyS2 before ttyS10.
bool NaturalLess(const std::string& a, const std::string& b)
{
    // Length decides first: "ttyS2" has 5 characters and "ttyS10" has 6, though plain text order
    // would put "ttyS10" ahead. Across prefixes this is not alphabetical: ttyUSB0 comes before
    // ttyACM10.
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

std::vector<SerialDevice> AdaptersById(const SystemPaths& system, std::set<std::string>& listedNodes)
{
    std::vector<SerialDevice> adapters;
    const fs::path byId = fs::path(system.dev) / "serial/by-id";
    std::error_code missing;
    // With an error_code, a by-id folder that does not exist gives an empty range instead of an
    // exception.
    for (const fs::directory_entry& entry : fs::directory_iterator(byId, missing)) {
        std::error_code notALink;
        const fs::path target = fs::read_symlink(entry.path(), notALink);
        if (notALink)
            continue;
        SerialDevice device;
        device.path = entry.path().string();
        // udev's links are one step, ../../ttyUSB0: that step names the node.
        device.node = (byId / target).lexically_normal().string();
        ReadUsbDescriptors(system, fs::path(device.node).filename().string(), device);
        // Stored in canonical form because ListSerialDevices looks nodes up in that form.
        listedNodes.insert(Canonical(device.node));
        adapters.push_back(device);
    }
    std::sort(adapters.begin(), adapters.end(),
              [](const SerialDevice& a, const SerialDevice& b) { return a.path < b.path; });
    return adapters;
}

} // namespace

SerialDevices ListSerialDevices(const SystemPaths& system)
{
    SerialDevices devices;
    std::set<std::string> listedNodes;
    devices.present = AdaptersById(system, listedNodes);

    std::vector<std::string> builtIn;
    std::vector<std::string> others;
    std::error_code missing;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(system.sysfs) / "class/tty", missing)) {
        const std::string name = entry.path().filename().string();
        const bool isBuiltIn = name.rfind("ttyS", 0) == 0;
        // Consoles and pseudo-terminals have no device behind them.
        if (!fs::exists(entry.path() / "device", missing))
            continue;
        if (isBuiltIn && !HasUart(entry.path()))
            devices.withoutUart.push_back(system.dev + "/" + name);
        else if (isBuiltIn)
            builtIn.push_back(name);
        else
            others.push_back(name);
    }
    std::sort(builtIn.begin(), builtIn.end(), NaturalLess);
    std::sort(others.begin(), others.end(), NaturalLess);
    std::sort(devices.withoutUart.begin(), devices.withoutUart.end(), NaturalLess);

    for (const std::string& name : builtIn) {
        SerialDevice device;
        device.kind = SerialDevice::Kind::BuiltIn;
        device.path = device.node = system.dev + "/" + name;
        devices.present.push_back(device);
    }
    for (const std::string& name : others) {
        SerialDevice device;
        device.path = device.node = system.dev + "/" + name;
        // An adapter already listed under its by-id name would otherwise appear a second time as
        // ttyUSB0.
        if (listedNodes.count(Canonical(device.node)))
            continue;
        // Finds the USB details of an adapter that has no by-id link; a device that is not on USB
        // stays Kind::Other.
        ReadUsbDescriptors(system, name, device);
        devices.present.push_back(device);
    }
    const std::set<std::string> consoles = SystemConsoleNames(system);
    // Goes by the node, not the path: consoles are named like ttyS0, while a by-id path ends in a
    // different name.
    for (SerialDevice& device : devices.present)
        device.console = consoles.count(fs::path(device.node).filename().string()) != 0;
    return devices;
}

std::optional<SerialDevice> FindSerialDevice(const std::string& path, const SystemPaths& system)
{
    // Both sides are resolved, so /dev/ttyUSB0 finds the adapter listed under its by-id link.
    const std::string wanted = Canonical(path);
    for (const SerialDevice& device : ListSerialDevices(system).present)
        if (Canonical(device.path) == wanted)
            return device;
    return std::nullopt;
}

bool IsPseudoTerminal(const std::string& path)
{
    // Resolving first lets a link to /dev/pts/3 count as well.
    return Canonical(path).rfind("/dev/pts/", 0) == 0;
}

std::string ProductName(const std::string& path, const SystemPaths& system)
{
    if (const std::optional<SerialDevice> device = FindSerialDevice(path, system))
        return device->product;
    return IsPseudoTerminal(path) ? "pseudo-terminal" : "";
}

bool IsBuiltInWithoutUart(const std::string& path, const SystemPaths& system)
{
    // Compares text without following links: /dev/../dev/ttyS1 is recognised, but a link elsewhere
    // that leads to ttyS1 gives false.
    const fs::path node = fs::path(path).lexically_normal();
    const std::string name = node.filename().string();
    if (node.parent_path() != fs::path(system.dev).lexically_normal() || name.rfind("ttyS", 0) != 0)
        return false;
    const fs::path folder = fs::path(system.sysfs) / "class/tty" / name;
    std::error_code missing;
    // The folder has to exist, since HasUart is also false for a port the kernel never registered,
    // and such a port is absent rather than without a UART.
    return fs::exists(folder, missing) && !HasUart(folder);
}
