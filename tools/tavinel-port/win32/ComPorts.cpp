/*
 * Joins two views of the machine's serial ports: the SERIALCOMM values decide which ports are
 * listed, and the Ports device class only adds friendly names to them. FriendlyNames builds a map
 * by COM name, in which ListComPorts looks up each name from NamedPorts before it sorts the
 * result. Both sides turn their names into UTF-8 first, so that the keys compare equal. A source
 * that cannot be opened counts as empty.
 */
#include "ComPorts.h"

#include "WideText.h"

#include <algorithm>
#include <map>
#include <windows.h>
#include <initguid.h>
#include <devguid.h>
#include <setupapi.h>

namespace {

std::wstring RegistryText(HKEY key, const wchar_t* value)
{
    wchar_t text[256] = {};
    // One character is held back, because registry text may be stored without its terminator: of
    // the 512 bytes at most 510 are filled, and the zeroed last character ends the text. A longer
    // value fails the call and gives an empty text.
    DWORD size = sizeof text - sizeof(wchar_t);
    DWORD type = 0;
    if (RegQueryValueExW(key, value, nullptr, &type, reinterpret_cast<BYTE*>(text), &size) != ERROR_SUCCESS
        || type != REG_SZ)
        return {};
    return text;
}

// Every value of SERIALCOMM names a port in its data.
std::vector<std::string> NamedPorts()
{
    HKEY key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return {};
    std::vector<std::string> names;
    for (DWORD index = 0;; ++index) {
        wchar_t value[256];
        // Set afresh for each value: the call takes it as the room in characters and overwrites it
        // with the length of the name it found.
        DWORD valueLength = 256;
        if (RegEnumValueW(key, index, value, &valueLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        const std::wstring name = RegistryText(key, value);
        if (!name.empty())
            names.push_back(Utf8Text(name));
    }
    RegCloseKey(key);
    return names;
}

std::string FriendlyName(HDEVINFO devices, SP_DEVINFO_DATA& device)
{
    wchar_t name[256] = {};
    if (!SetupDiGetDeviceRegistryPropertyW(devices, &device, SPDRP_FRIENDLYNAME, nullptr,
                                           reinterpret_cast<BYTE*>(name), sizeof name - sizeof(wchar_t), nullptr))
        return {};
    return Utf8Text(name);
}

// The Ports class's friendly names, by the COM name in each device's key.
std::map<std::string, std::string> FriendlyNames()
{
    std::map<std::string, std::string> names;
    const HDEVINFO devices = SetupDiGetClassDevsW(&GUID_DEVCLASS_PORTS, nullptr, nullptr, DIGCF_PRESENT);
    if (devices == INVALID_HANDLE_VALUE)
        return names;
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof device;
    for (DWORD index = 0; SetupDiEnumDeviceInfo(devices, index, &device); ++index) {
        const HKEY key = SetupDiOpenDevRegKey(devices, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
        // This call reports failure as INVALID_HANDLE_VALUE, not as null. One device without a
        // readable key costs only its own friendly name.
        if (key == INVALID_HANDLE_VALUE)
            continue;
        const std::wstring port = RegistryText(key, L"PortName");
        RegCloseKey(key);
        if (!port.empty())
            names[Utf8Text(port)] = FriendlyName(devices, device);
    }
    SetupDiDestroyDeviceInfoList(devices);
    return names;
}

// COM2 before COM10.
int PortNumber(const std::string& name)
{
    // "COM10" gives 10; a name without digits gives 0 and so sorts first.
    const size_t digits = name.find_first_of("0123456789");
    return digits == std::string::npos ? 0 : std::atoi(name.c_str() + digits);
}

} // namespace

std::vector<ComPort> ListComPorts()
{
    const std::map<std::string, std::string> friendly = FriendlyNames();
    std::vector<ComPort> ports;
    for (const std::string& name : NamedPorts()) {
        const auto found = friendly.find(name);
        ports.push_back({name, found != friendly.end() ? found->second : std::string()});
    }
    std::sort(ports.begin(), ports.end(), [](const ComPort& one, const ComPort& other) {
        // Equal numbers fall back to the names, so that the order of two such ports does not
        // depend on how the registry lists them.
        return PortNumber(one.name) != PortNumber(other.name) ? PortNumber(one.name) < PortNumber(other.name)
                                                              : one.name < other.name;
    });
    return ports;
}
