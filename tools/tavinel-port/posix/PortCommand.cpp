/*
 * Runs list, show, map and unmap on the links that decide what COM1..COM4 open. Run checks the
 * words and hands them to one method; results go to `out`, refusals and failures to `err`, and the
 * exit status tells the two apart. No route is kept between steps: RoutePort is asked anew, and
 * only Map and Unmap change an entry. list and show pass over entries that cannot be read, print
 * the rest, then report those entries and end with a failure.
 */
#include "PortCommand.h"

#include "DeviceAccess.h"
#include "PortName.h"
#include "PortMapEntryLink.h"
#include "PortTexts.h"
#include "SerialDevices.h"
#include "ToolTexts.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <map>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace fs = std::filesystem;

namespace {

// What a path leads to, for telling whether two names are one device.
std::string Canonical(const std::string& path)
{
    std::error_code missing;
    const fs::path canonical = fs::canonical(path, missing);
    // A path that does not resolve, such as an unplugged adapter's, is only tidied as text, so it
    // still has a key: /dev/./ttyUSB0 becomes /dev/ttyUSB0.
    return missing ? fs::path(path).lexically_normal().string() : canonical.string();
}

// A terminal, as a serial line is: a pseudo-terminal (the kernel gives
// their slaves majors 136 to 143, and sysfs does not list them) or a device
// of sysfs' tty class. Told without opening it: an open raises the modem
// lines, and a device the user may not open yet may still be mapped.
bool IsTerminal(dev_t number, const SystemPaths& system)
{
    constexpr unsigned FirstPtyMajor = 136;
    constexpr unsigned LastPtyMajor = 143;
    if (major(number) >= FirstPtyMajor && major(number) <= LastPtyMajor)
        return true;
    // Major 4 and minor 64 give dev/char/4:64 under the sysfs folder.
    const fs::path device = fs::path(system.sysfs) / "dev/char"
        / (std::to_string(major(number)) + ":" + std::to_string(minor(number)));
    std::error_code missing;
    // Without this link the path comes back empty, its file name is not "tty", and the device is
    // refused.
    return fs::read_symlink(device / "subsystem", missing).filename() == "tty";
}

// A COM name whose map entry cannot be read. An entry left by a sender
// that is gone is read well enough: it is shown, and may be replaced or
// removed.
bool Unreadable(const PortRoute& route)
{
    return route.error != 0 && route.error != ESRCH;
}

// The work of one command line. It holds references to the folders and streams, which must outlive
// it; RunPortWords makes one for a single Run.
class PortCommand {
public:
    PortCommand(const SystemPaths& system, std::ostream& out, std::ostream& err)
        : system(system), out(out), err(err)
    {
    }

    ExitStatus Run(const std::vector<std::string>& words)
    {
        if (words.empty())
            return Refuse(PortText::NoCommand());
        const std::string& command = words[0];
        std::vector<std::string> rest(words.begin() + 1, words.end());
        // Done before the command is looked at, so map and unmap test and use the same spelling of
        // the COM name. list and show refuse any further word whatever its spelling.
        if (!rest.empty())
            rest[0] = ComNameAsWritten(rest[0]);
        if (command == "list")
            return rest.empty() ? List() : Refuse(PortText::WrongArgumentCount(command));
        if (command == "show")
            return rest.empty() ? Show() : Refuse(PortText::WrongArgumentCount(command));
        if (command == "map") {
            // The count comes first, so that both words exist when they are read below.
            if (rest.size() != 2)
                return Refuse(PortText::WrongArgumentCount(command));
            return IsComName(rest[0]) ? Map(rest[0], rest[1]) : Refuse(PortText::BadComName(rest[0]));
        }
        if (command == "unmap") {
            if (rest.size() != 1)
                return Refuse(PortText::WrongArgumentCount(command));
            return IsComName(rest[0]) ? Unmap(rest[0]) : Refuse(PortText::BadComName(rest[0]));
        }
        return Refuse(PortText::UnknownCommand(command));
    }

private:
    // For a command line that is itself wrong. Fail is for a well-formed one whose work could not
    // be done, and gives another exit status.
    ExitStatus Refuse(const std::string& message)
    {
        err << ToolText::Refusal(PortProgram, message);
        return ExitStatus::Usage;
    }

    ExitStatus Fail(const std::string& message)
    {
        err << ToolText::Error(PortProgram, message) << '\n';
        return ExitStatus::Failure;
    }

    // The routes of COM1..COM4, grouped by what they lead to.
    std::map<std::string, std::vector<PortRoute>> RoutesByDevice()
    {
        std::map<std::string, std::vector<PortRoute>> routes;
        for (const char* com : ComNames) {
            PortRoute route = RoutePort(com, system);
            // Several names can share a key: with COM2 mapped to /dev/ttyS0, it joins COM1, whose
            // built-in port that is. ComNames' order is kept within each group.
            if (!Unreadable(route))
                routes[Canonical(route.openedPath)].push_back(std::move(route));
        }
        return routes;
    }

    // Says why each COM name whose entry cannot be read leads nowhere known;
    // false when there was none.
    bool ReportUnreadableEntries()
    {
        bool any = false;
        for (const char* com : ComNames) {
            const PortRoute route = RoutePort(com, system);
            if (Unreadable(route)) {
                err << ToolText::Error(PortProgram, ToolText::RouteFailure(route)) << '\n';
                any = true;
            }
        }
        return any;
    }

    // For an unmapped COM1 and a mapped COM2 this gives "COM1 (no map entry)" and "COM2", or just
    // "COM2" with `mappedOnly`.
    static std::vector<std::string> Labels(const std::vector<PortRoute>& routes, bool mappedOnly)
    {
        std::vector<std::string> labels;
        for (const PortRoute& route : routes) {
            if (route.mapped)
                labels.push_back(route.comName);
            else if (!mappedOnly)
                labels.push_back(route.comName + " (no map entry)");
        }
        return labels;
    }

    ExitStatus List()
    {
        const SerialDevices devices = ListSerialDevices(system);
        std::map<std::string, std::vector<PortRoute>> routes = RoutesByDevice();
        for (const SerialDevice& device : devices.present) {
            out << PortText::DeviceHeading(device) << '\n';
            // Both sides go through Canonical, so a device listed by its by-id name is found by an
            // entry that names its tty node.
            const auto leading = routes.find(Canonical(device.path));
            if (leading != routes.end()) {
                out << PortText::MappedTo(Labels(leading->second, false)) << '\n';
                // Taken out once shown: what is left after the loop is what no listed device
                // accounts for, and ListOtherMapTargets works on that.
                routes.erase(leading);
            } else {
                out << PortText::NotMapped(device.path) << '\n';
            }
            if (device.console)
                out << PortText::SystemConsole() << '\n';
            out << PortText::Access(CheckDeviceAccess(device.path)) << '\n';
        }
        ListOtherMapTargets(routes);
        if (devices.present.empty())
            out << PortText::NoDevice() << '\n';
        if (!devices.withoutUart.empty())
            out << PortText::WithoutUart(devices.withoutUart) << '\n';
        // Comes last, so that the errors follow the whole list. One unreadable entry makes the
        // command fail although the list was printed.
        return ReportUnreadableEntries() ? ExitStatus::Failure : ExitStatus::Success;
    }

    // Map entries leading elsewhere than to a serial device: pseudo-terminals,
    // unplugged adapters. Built-in ports that are not there are left out.
    void ListOtherMapTargets(const std::map<std::string, std::vector<PortRoute>>& remaining)
    {
        for (const auto& [device, routes] : remaining) {
            const std::vector<std::string> mapped = Labels(routes, true);
            if (mapped.empty())
                continue;
            // A label above means that a mapped route exists, so the result may be dereferenced
            // unchecked. When several names share the device, the first mapped one gives the
            // heading its target.
            const PortRoute& route = *std::find_if(routes.begin(), routes.end(),
                                                   [](const PortRoute& r) { return r.mapped; });
            out << PortText::MapTargetHeading(route.target, route.present, IsPseudoTerminal(route.openedPath))
                << '\n' << PortText::MappedTo(mapped) << '\n';
            if (route.present)
                out << PortText::Access(CheckDeviceAccess(route.openedPath)) << '\n';
        }
    }

    ExitStatus Show()
    {
        for (const char* com : ComNames) {
            const PortRoute route = RoutePort(com, system);
            if (Unreadable(route))
                continue;
            const bool noUart = IsBuiltInWithoutUart(route.openedPath, system);
            // The product is looked up only for a device that is there; an empty one leaves the
            // brackets out of the line.
            out << PortText::RouteLine(route, route.present ? ProductName(route.openedPath, system) : "", noUart)
                << '\n';
        }
        return ReportUnreadableEntries() ? ExitStatus::Failure : ExitStatus::Success;
    }

    // The checks come before PointPortMapEntry, so a refused device leaves the old entry as it
    // was. The right to open the device is not among them: its lack only adds a warning after the
    // mapping.
    ExitStatus Map(const std::string& com, const std::string& device)
    {
        std::error_code ignored;
        // A link with a relative target would be read from the map's own folder, so the path is
        // made absolute: ttyUSB0 given in /dev becomes /dev/ttyUSB0. This works on the text and
        // follows no link, which keeps a by-id name as it is.
        const std::string given = fs::absolute(device, ignored).lexically_normal().string();
        struct stat info;
        // stat follows links, so a by-id name is judged by the device behind it.
        if (stat(given.c_str(), &info) != 0)
            return Fail(PortText::NoSuchDevice(device));
        if (!S_ISCHR(info.st_mode) || !IsTerminal(info.st_rdev, system))
            return Fail(PortText::NotADevice(device));
        // An entry that cannot be read is reported and not overwritten.
        if (const PortRoute route = RoutePort(com, system); Unreadable(route))
            return Fail(ToolText::RouteFailure(route));
        // A device among the serial devices is mapped by its listed path; another terminal, such
        // as a pseudo-terminal, keeps the path given.
        const std::optional<SerialDevice> known = FindSerialDevice(given, system);
        const std::string target = known ? known->path : given;

        const std::string entry = PortMapEntryPath(com);
        std::string previous;
        // Looks at the link itself and not at its target, so the entry of an unplugged adapter
        // still counts as existing and can be replaced.
        const fs::file_status existing = fs::symlink_status(entry, ignored);
        if (fs::exists(existing)) {
            if (!fs::is_symlink(existing))
                return Fail(PortText::EntryNotALink(entry));
            // Must be read before the entry is changed, for the closing message to say what the
            // name opened until now.
            previous = fs::read_symlink(entry, ignored).string();
        }
        std::string problem;
        if (!PointPortMapEntry(com, target, problem))
            return Fail(PortText::EntryFailure(entry, problem));

        // Compared with the absolute path and not with the user's word, so a relative path alone
        // does not bring this message.
        if (target != given)
            out << PortText::StableNameUsed(device, target) << '\n';
        out << PortText::Mapped(com, target, previous) << '\n';
        const DeviceAccess access = CheckDeviceAccess(target);
        if (!access.mayOpen)
            out << PortText::AccessWarning(access) << '\n';
        return ExitStatus::Success;
    }

    // Takes the same care as Map: an unreadable entry, or one that is not a link, is left in place
    // and reported.
    ExitStatus Unmap(const std::string& com)
    {
        const std::string entry = PortMapEntryPath(com);
        const std::string builtIn = BuiltInPortPath(com, system);
        if (const PortRoute route = RoutePort(com, system); Unreadable(route))
            return Fail(ToolText::RouteFailure(route));
        std::error_code failure;
        const fs::file_status existing = fs::symlink_status(entry, failure);
        // The name already opens its built-in port, so a second unmap changes nothing and
        // succeeds.
        if (!fs::exists(existing)) {
            out << PortText::NotMappedBefore(com, builtIn) << '\n';
            return ExitStatus::Success;
        }
        if (!fs::is_symlink(existing))
            return Fail(PortText::EntryNotALink(entry));
        // Removes the link itself, not the device it leads to. False also means that the entry was
        // already gone.
        if (!fs::remove(entry, failure))
            return Fail(PortText::EntryFailure(entry, failure.message()));
        out << PortText::Unmapped(com, builtIn) << '\n';
        return ExitStatus::Success;
    }

    const SystemPaths& system;
    std::ostream& out;
    std::ostream& err;
};

} // namespace

ExitStatus RunPortWords(const std::vector<std::string>& words, const SystemPaths& system, std::ostream& out,
                        std::ostream& err)
{
    return PortCommand(system, out, err).Run(words);
}

std::string PortUsage()
{
    return PortText::Usage();
}
