#include "FailureClassification.h"
#include "FailureReasons.h"
#include "FakeMachine.h"
#include "PortName.h"
#include "PortRouteText.h"
#include "PtyPair.h"
#include "TempFolder.h"
#include "ScopedEnvironment.h"

#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(RouteOf, ComPortsWithoutAMapEntryAreTheBuiltInPorts)
{
    TempPortMap portMap;
    const std::pair<const char*, const char*> ports[] = {
        {"COM1", "/dev/ttyS0"}, {"COM2", "/dev/ttyS1"}, {"COM3", "/dev/ttyS2"}, {"COM4", "/dev/ttyS3"},
    };
    for (const auto& [name, device] : ports) {
        SCOPED_TRACE(name);
        EXPECT_EQ(RouteOf(name).openedPath, device);
    }
}

// The entry itself is opened, so a link to an unplugged adapter fails to
// open rather than falling back to a built-in port.
TEST(RouteOf, ComPortsWithAMapEntryAreTheEntry)
{
    TempPortMap portMap;
    TempFolder devices;
    const std::pair<const char*, std::string> entries[] = {
        {"COM1", "/dev/null"},
        {"COM2", devices.Path("ttyUSB0")},
        {"COM3", "/dev/zero"},
        {"COM4", devices.Path("unplugged")},
    };
    for (const auto& [name, target] : entries)
        portMap.Point(name, target);
    for (const auto& [name, target] : entries) {
        SCOPED_TRACE(name);
        EXPECT_EQ(RouteOf(name).openedPath, portMap.EntryPath(name));
    }
}

// Only COM1..COM4 are looked up, even where the map has an entry of that name.
TEST(RouteOf, OtherNamesAreUsedAsGiven)
{
    TempPortMap portMap;
    for (const char* mapped : {"COM5", "COM0", "COM10", "com1", "COM"})
        portMap.Point(mapped, "/dev/null");
    for (const char* name : {"COM5", "COM0", "COM10", "com1", "COM", "/dev/ttyUSB0", "ttyACM0", ""}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(RouteOf(name).openedPath, name);
    }
}

TEST(RouteOf, MapFolderDefaultsToTheHomeConfigFolder)
{
    TempFolder home;
    std::filesystem::create_directories(home.Path(".config/tavinel/ports"));
    std::filesystem::create_symlink("/dev/null", home.Path(".config/tavinel/ports/COM2"));
    ScopedEnvironment homeVariable("HOME", home.Path(""));
    for (const std::optional<std::string>& config : {std::optional<std::string>(), std::optional<std::string>("")}) {
        SCOPED_TRACE(config ? "XDG_CONFIG_HOME empty" : "XDG_CONFIG_HOME unset");
        ScopedEnvironment configHome("XDG_CONFIG_HOME", config);
        EXPECT_EQ(std::filesystem::path(RouteOf("COM2").openedPath).lexically_normal(),
                  std::filesystem::path(home.Path(".config/tavinel/ports/COM2")).lexically_normal());
        EXPECT_EQ(RouteOf("COM3").openedPath, "/dev/ttyS2");
    }
}

// What the window's port list says of each COM name, on a machine with an
// adapter plugged in and another unplugged, a built-in port with a UART (the
// system console) and one without.
TEST(PortRouteText, SaysWhereEachComNameLeadsAndWhatIsThere)
{
    TempPortMap portMap;
    FakeMachine machine;
    PtyPair adapterLine;
    PtyPair builtInLine;
    machine.Plug({"usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0", "ttyUSB0", "FTDI", "FT232R USB UART", "A1B2C3",
                  "0403", "6001"},
                 adapterLine.SlavePath());
    machine.AddBuiltInPort("ttyS0", 4, builtInLine.SlavePath());
    machine.AddBuiltInPort("ttyS3", 0, "/dev/null");
    machine.MakeSystemConsole("ttyS0");
    const std::string plugged = machine.ById("usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0");
    const std::string unplugged = machine.ById("usb-Prolific_PL2303-if00-port0");
    portMap.Point("COM2", plugged);
    portMap.Point("COM3", unplugged);

    const std::pair<const char*, std::string> routes[] = {
        {"COM1", "COM1 \u2192 " + machine.DevPath("ttyS0") + ", console du systeme : le noyau y ecrit ses messages"},
        {"COM2", "COM2 \u2192 " + plugged + "  (FT232R USB UART)"},
        {"COM3", "COM3 \u2192 " + unplugged + ", absent"},
        {"COM4", "COM4 \u2192 " + machine.DevPath("ttyS3") + ", sans port serie"},
    };
    for (const auto& [com, text] : routes) {
        SCOPED_TRACE(com);
        EXPECT_EQ(PortRouteText(com, machine.System()), text);
    }
}

// A process number that no process has: a child's, once it has ended.
pid_t EndedProcess()
{
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

// An entry of a simulated line whose sender has ended leads to a path that
// may now be another program's terminal (here this test's own): it is never
// opened, nor shown as a port.
TEST(PortRoute, AnEntryLeftByASenderThatEndedLeadsNowhere)
{
    TempPortMap portMap;
    PtyPair line;
    const std::pair<const char*, pid_t> senders[] = {
        {"a number now another program's", getpid()},
        {"a number no process has", EndedProcess()},
    };
    for (const auto& [name, pid] : senders) {
        SCOPED_TRACE(name);
        const std::string served = "/proc/" + std::to_string(pid) + "/root" + line.SlavePath();
        portMap.Point("COM2", served);

        const PortRoute route = RoutePort("COM2");
        EXPECT_EQ(route.error, ESRCH);
        EXPECT_FALSE(route.present);
        CSerialLink link;
        EXPECT_FALSE(link.Open("COM2", 9600, "FXI"));
        EXPECT_FALSE(link.IsOpen());
        EXPECT_EQ(FailureReason(ClassifyPortFailure(link.OpenFailure())),
                  "COM2 (" + served + ") menait a un tavinel-send qui s'est arrete : relancez-le, ou retirez "
                  "l'entree (tavinel-port unmap COM2).");
        EXPECT_EQ(PortRouteText("COM2"), "COM2 \u2192 " + served + ", emetteur simule arrete");
    }
}

} // namespace
