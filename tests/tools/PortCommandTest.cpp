/*
 * Tests the tavinel-port command against a made-up machine and a temporary port map. The fixture
 * builds both afresh for each test; a test then arranges map entries, runs the command and checks
 * its exit code, its two outputs and the entries left behind. Most runs call RunPortCommand inside
 * the test process with string streams. Where file rights matter, a forked child gives up root and
 * sends its text back through pipes, and the last test starts the real program.
 */
#include "FakeMachine.h"
#include "PortCommand.h"
#include "ProjectVersion.h"
#include "PtyPair.h"
#include "TempFolder.h"
#include "TestBytes.h"
#include "ScopedEnvironment.h"

#include <cstdio>
#include <filesystem>
#include <grp.h>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// What one run leaves behind. The two texts are kept apart, since several tests require one of
// them to be empty.
struct CommandResult {
    int exitCode;
    std::string output;
    std::string errors;
};

// A machine with one USB adapter, one built-in port with a UART behind it
// and three without, and a console; the user's port map is empty.
class PortCommand : public ::testing::Test {
protected:
    // The members are built before this body, so the pseudo-terminals already have paths to stand
    // behind the machine's devices. The one called terminal is not added to the machine: the
    // command can meet it only through a map entry or an argument.
    PortCommand()
    {
        machine.Plug(adapter, adapterLine.SlavePath());
        machine.AddBuiltInPort("ttyS0", 4, builtInLine.SlavePath());
        for (const char* name : {"ttyS1", "ttyS2", "ttyS3"})
            machine.AddBuiltInPort(name, 0, "/dev/null");
        machine.AddConsole("tty1");
    }

    // Runs the command in this process, with the fake machine's folders in place of the system's.
    CommandResult Run(const std::vector<std::string>& arguments)
    {
        std::ostringstream output;
        std::ostringstream errors;
        const int exitCode = RunPortCommand(arguments, machine.System(), output, errors);
        return {exitCode, output.str(), errors.str()};
    }

    // As a user whom the rights bind: root may read any folder, so root runs
    // the command as "nobody" in a child.
    CommandResult RunUnprivileged(const std::vector<std::string>& arguments)
    {
        if (geteuid() != 0)
            return Run(arguments);
        // mkdtemp makes a folder that only its owner may enter. Without this the child would be
        // stopped at the top folder and not by the rights the test has set further down.
        chmod(portMap.Folder().c_str(), 0755);
        chmod(machine.Root().c_str(), 0755);
        int outputEnds[2];
        int errorEnds[2];
        if (pipe(outputEnds) != 0 || pipe(errorEnds) != 0)
            return {-1, "", "pipe failed"};
        const pid_t child = fork();
        if (child == 0) {
            // The order matters: once setuid has given up root, the process may no longer change
            // its groups. Status 99 tells a failure here from a result of the command.
            if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)
                _exit(99);
            const CommandResult result = Run(arguments);
            // A short write counts as a failure, reported as 98, so that cut-off text is not taken
            // for the command's own.
            const bool written =
                write(outputEnds[1], result.output.data(), result.output.size())
                    == static_cast<ssize_t>(result.output.size())
                && write(errorEnds[1], result.errors.data(), result.errors.size())
                    == static_cast<ssize_t>(result.errors.size());
            // _exit leaves without running destructors; the child has copies of the fixture's
            // objects, and theirs would delete the folders the parent still uses.
            _exit(written ? result.exitCode : 98);
        }
        // The parent's copies of the write ends must go first: a read sees the end of a pipe only
        // when no writer is left.
        close(outputEnds[1]);
        close(errorEnds[1]);
        // Both pipes are read before the wait, since a child with a full pipe would not end until
        // someone reads. Braced values are evaluated left to right, so the output comes first.
        CommandResult result{-1, ReadAll(outputEnds[0]), ReadAll(errorEnds[0])};
        int status = 0;
        waitpid(child, &status, 0);
        // WEXITSTATUS means something only after a normal exit, so a child killed by a signal
        // gives -1.
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return result;
    }

    // Reads until the end or an error and closes the descriptor, which the caller must not use
    // again.
    static std::string ReadAll(int descriptor)
    {
        std::string text;
        char buffer[4096];
        for (ssize_t got; (got = read(descriptor, buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<size_t>(got));
        close(descriptor);
        return text;
    }

    // Reads the link itself without following it, so a link to nothing still gives its target. No
    // entry, or an entry that is not a link, gives an empty string.
    std::string EntryTarget(const std::string& com) const
    {
        std::error_code missing;
        return fs::read_symlink(portMap.EntryPath(com), missing).string();
    }

    const FakeMachine::UsbAdapter adapter{"usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0", "ttyUSB0", "FTDI",
                                          "FT232R USB UART", "A1B2C3", "0403", "6001"};
    PtyPair adapterLine;
    PtyPair builtInLine;
    PtyPair terminal;
    FakeMachine machine;
    TempPortMap portMap;
};

TEST_F(PortCommand, ListShowsEveryDeviceItsComNamesAndMapTargetsElsewhere)
{
    // One entry of each sort: COM2 leads to a device the machine knows, COM3 to a terminal outside
    // it and COM4 to nothing. COM1 has no entry and falls to ttyS0.
    portMap.Point("COM2", machine.ById(adapter.byIdName));
    portMap.Point("COM3", terminal.SlavePath());
    portMap.Point("COM4", machine.Root() + "unplugged");

    const CommandResult result = Run({"list"});

    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.errors, "");
    // The whole text is compared, so order counts as well: adapters, built-in ports, then targets
    // known only from the map. It also shows that the console tty1 is not listed.
    EXPECT_EQ(result.output,
              machine.ById(adapter.byIdName) + "\n"
              "    USB adapter, FTDI FT232R USB UART, serial number A1B2C3, USB id 0403:6001, now "
                  + machine.DevPath("ttyUSB0") + "\n"
              "    COM: COM2\n"
              "    access: you may open it\n"
              + machine.DevPath("ttyS0") + "\n"
              "    built-in serial port\n"
              "    COM: COM1 (no map entry)\n"
              "    access: you may open it\n"
              + terminal.SlavePath() + "\n"
              "    pseudo-terminal\n"
              "    COM: COM3\n"
              "    access: you may open it\n"
              + machine.Root() + "unplugged\n"
              "    absent (an adapter unplugged, a pseudo-terminal closed?)\n"
              "    COM: COM4\n"
              "No UART behind " + machine.DevPath("ttyS1") + ", " + machine.DevPath("ttyS2") + ", "
                  + machine.DevPath("ttyS3") + ": left out.\n");
}

TEST_F(PortCommand, ListOffersToMapAnUnmappedAdapter)
{
    const CommandResult result = Run({"list"});

    EXPECT_EQ(result.exitCode, 0);
    // With no entry in the map, the listing gives the ready command with the adapter's stable name
    // filled in.
    EXPECT_NE(result.output.find("    COM: none (tavinel-port map COMn " + machine.ById(adapter.byIdName) + ")\n"),
              std::string::npos)
        << result.output;
}

TEST_F(PortCommand, ShowTellsWhereEachComNameLeads)
{
    // COM1 and COM4 are left without entries, so they fall to ttyS0 and ttyS3, the second with no
    // UART. COM3 gets the name of an adapter that was not plugged in.
    portMap.Point("COM2", machine.ById(adapter.byIdName));
    portMap.Point("COM3", machine.ById("usb-Prolific_PL2303-if00-port0"));

    const CommandResult result = Run({"show"});

    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output,
              "COM1  " + machine.DevPath("ttyS0") + "  built-in port, present\n"
              "COM2  " + machine.ById(adapter.byIdName) + "  (FT232R USB UART)  map entry, present\n"
              "COM3  " + machine.ById("usb-Prolific_PL2303-if00-port0") + "  map entry, absent\n"
              "COM4  " + machine.DevPath("ttyS3") + "  built-in port, no UART behind it\n");
}

// What stands at the COM name's place in the map before the command runs. Both the map and the
// unmap test set it up from this value.
enum class Before { NoEntry, LinkElsewhere, NotALink };

// One run of map on COM2, with what it finds there and what it must leave.
struct MapCase {
    const char* name;
    // Put in the temporary folder unless it starts with '/' or is a name of
    // the machine below.
    std::string device;
    Before before;
    int exitCode;
    // What COM2 leads to afterwards; empty for no entry.
    std::string entryAfter;
    // Looked for in both outputs joined together, so a case need not say which of them carries it.
    std::string saying;
};

TEST_F(PortCommand, MapPointsTheEntryAtTheStableNameOrRefuses)
{
    TempFolder elsewhere;
    WriteWholeFile(elsewhere.Path("regular"), {1, 2, 3});
    const std::string byId = machine.ById(adapter.byIdName);
    // The refused cases also check that nothing is lost: with a missing device the old link to
    // /dev/old-adapter stays. The node ttyUSB0 is accepted, but the entry gets its by-id name.
    const MapCase cases[] = {
        {"a by-id name", byId, Before::NoEntry, 0, byId, "COM2 now opens " + byId + "."},
        {"a node with a by-id name", machine.DevPath("ttyUSB0"), Before::NoEntry, 0, byId,
         "a name that stays the same when adapters are plugged in another order"},
        {"a pseudo-terminal", terminal.SlavePath(), Before::NoEntry, 0, terminal.SlavePath(),
         "COM2 now opens " + terminal.SlavePath() + "."},
        {"a built-in port", machine.DevPath("ttyS0"), Before::NoEntry, 0, machine.DevPath("ttyS0"), ""},
        {"replacing a link", byId, Before::LinkElsewhere, 0, byId, "(it opened /dev/old-adapter)"},
        {"a missing device", elsewhere.Path("ttyUSB7"), Before::LinkElsewhere, 1, "/dev/old-adapter",
         "no such device: " + elsewhere.Path("ttyUSB7")},
        {"a regular file", elsewhere.Path("regular"), Before::NoEntry, 1, "",
         "'" + elsewhere.Path("regular") + "' is not a serial device"},
        {"a character device that is no terminal", "/dev/null", Before::NoEntry, 1, "",
         "'/dev/null' is not a serial device (a terminal)"},
        {"a built-in port without a UART, a node of another device", machine.DevPath("ttyS1"), Before::NoEntry, 1,
         "", "'" + machine.DevPath("ttyS1") + "' is not a serial device"},
        {"an entry that is not a link", byId, Before::NotALink, 1, "", "is not a link; move it away first"},
    };
    for (const MapCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ignored;
        // Each case starts from a free name, since the one before may have left a link.
        // WriteWholeFile would follow such a link and write to its target instead of making a
        // plain file.
        fs::remove(portMap.EntryPath("COM2"), ignored);
        if (c.before == Before::LinkElsewhere)
            portMap.Point("COM2", "/dev/old-adapter");
        if (c.before == Before::NotALink)
            WriteWholeFile(portMap.EntryPath("COM2"), {'x'});

        const CommandResult result = Run({"map", "COM2", c.device});

        EXPECT_EQ(result.exitCode, c.exitCode) << result.errors;
        EXPECT_EQ(EntryTarget("COM2"), c.entryAfter);
        EXPECT_NE((result.output + result.errors).find(c.saying), std::string::npos)
            << result.output << result.errors;
        // EntryTarget gives the same empty answer for a plain file as for no entry, so the bytes
        // are read to show that the file was left alone.
        if (c.before == Before::NotALink) {
            EXPECT_EQ(ReadWholeFile(portMap.EntryPath("COM2")), std::vector<unsigned char>{'x'});
        }
        // The command ran in this process, so getpid gives the number such a name would carry.
        // None may stay beside the entry, whether the case passed or was refused.
        EXPECT_FALSE(fs::exists(portMap.EntryPath("COM2") + ".new-" + std::to_string(getpid())));
    }
}

TEST_F(PortCommand, MapCreatesTheMapFolderWhenMissing)
{
    // This takes away both levels that TempPortMap made, so the command has to create tavinel and
    // ports again.
    fs::remove_all(portMap.Folder() + "/tavinel");

    EXPECT_EQ(Run({"map", "COM1", terminal.SlavePath()}).exitCode, 0);
    EXPECT_EQ(EntryTarget("COM1"), terminal.SlavePath());
}

// COM names are read without regard to case, as on the senders' system.
TEST_F(PortCommand, ReadsComNamesInAnyCase)
{
    EXPECT_EQ(Run({"map", "com3", terminal.SlavePath()}).exitCode, 0);
    // The entry is looked up in capitals: whatever way the name was typed, the map holds it in one
    // spelling.
    EXPECT_EQ(EntryTarget("COM3"), terminal.SlavePath());
    EXPECT_EQ(Run({"unmap", "Com3"}).exitCode, 0);
    // is_symlink looks at the entry itself, so the terminal behind it still being there does not
    // matter.
    EXPECT_FALSE(fs::is_symlink(portMap.EntryPath("COM3")));
}

TEST_F(PortCommand, UnmapGivesTheComNameBackToItsBuiltInPort)
{
    struct UnmapCase {
        const char* name;
        Before before;
        int exitCode;
        std::string saying;
        bool entryLeft;
    };
    // Removing an entry that is not there succeeds with status 0, since the name already leads to
    // its built-in port. COM4 belongs to ttyS3, which has no UART here, and the message names it
    // all the same.
    const UnmapCase cases[] = {
        {"a link", Before::LinkElsewhere, 0, "COM4 opens the built-in port " + machine.DevPath("ttyS3") + " again.",
         false},
        {"no entry", Before::NoEntry, 0, "COM4 had no map entry", false},
        {"not a link", Before::NotALink, 1, "is not a link; move it away first", true},
    };
    for (const UnmapCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ignored;
        // As in the map test, the name is cleared first so that the plain file is not written
        // through an old link.
        fs::remove(portMap.EntryPath("COM4"), ignored);
        if (c.before == Before::LinkElsewhere)
            portMap.Point("COM4", terminal.SlavePath());
        if (c.before == Before::NotALink)
            WriteWholeFile(portMap.EntryPath("COM4"), {'x'});

        const CommandResult result = Run({"unmap", "COM4"});

        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_NE((result.output + result.errors).find(c.saying), std::string::npos)
            << result.output << result.errors;
        // symlink_status does not follow the link, so a link left behind would count even if its
        // target were gone.
        EXPECT_EQ(fs::exists(fs::symlink_status(portMap.EntryPath("COM4"))), c.entryLeft);
    }
}

TEST_F(PortCommand, RefusesCommandLinesItCannotReadWithUsageStatus)
{
    // Each line is paired with words its complaint must hold. A wrong name is quoted as it was
    // typed, so com5 is not turned into capitals.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{}, "no command"},
        {{"frob"}, "unknown command 'frob'"},
        {{"--frob", "list"}, "unknown option '--frob'"},
        {{"list", "COM2"}, "list takes no arguments"},
        {{"show", "COM2"}, "show takes no arguments"},
        {{"map", "COM2"}, "map takes a COM name and a device"},
        {{"map", "COM5", "/dev/null"}, "'COM5' is not one of the receiver's ports"},
        {{"map", "com5", "/dev/null"}, "'com5' is not one of the receiver's ports"},
        {{"unmap"}, "unmap takes a COM name"},
        {{"unmap", "COM0"}, "'COM0' is not one of the receiver's ports"},
    };
    for (const auto& [arguments, saying] : cases) {
        SCOPED_TRACE(saying);
        const CommandResult result = Run(arguments);
        // Status 2 marks a command line that cannot be read, while a command that was understood
        // and then failed gives 1.
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.output, "");
        // rfind with position 0 can match only at the very start, so this asks that the message
        // begin with the program's name.
        EXPECT_EQ(result.errors.rfind("tavinel-port: ", 0), 0u) << result.errors;
        EXPECT_NE(result.errors.find(saying), std::string::npos) << result.errors;
        EXPECT_NE(result.errors.find("Try 'tavinel-port --help'."), std::string::npos);
    }
    // The line map COM2 lacks its device and must not have left an entry.
    EXPECT_FALSE(fs::exists(portMap.EntryPath("COM2")));
}

TEST_F(PortCommand, HelpAndVersionWinOverTheRest)
{
    // COM9 would be refused with status 2 on its own, but a help option anywhere on the line is
    // answered first, with status 0.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--help"}, "Usage: tavinel-port list\n"},
        {{"map", "COM9", "-h"}, "Usage: tavinel-port list\n"},
        {{"--version"}, "tavinel-port (Tavinel Receiver) " + std::string(ProjectVersion::Number) + "\n"},
    };
    for (const auto& [arguments, start] : cases) {
        // Each case here has at least one argument; the test above traces by the message because
        // its first case has none.
        SCOPED_TRACE(arguments.front());
        const CommandResult result = Run(arguments);
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.output.rfind(start, 0), 0u) << result.output;
        EXPECT_EQ(result.errors, "");
    }
}

TEST_F(PortCommand, ListSaysWhichDeviceIsTheSystemConsole)
{
    machine.MakeSystemConsole("ttyS0");

    const CommandResult result = Run({"list"});

    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(result.output.find(machine.DevPath("ttyS0") + "\n"
                                 "    built-in serial port\n"
                                 "    COM: COM1 (no map entry)\n"
                                 "    the system console: the kernel writes its messages to it, and a login may "
                                 "wait on it\n"
                                 "    access: you may open it\n"),
              std::string::npos)
        << result.output;
    // The first and the last place found are the same, so only one device is called the system
    // console.
    EXPECT_EQ(result.output.find("system console"), result.output.rfind("system console")) << result.output;
}

// A map that cannot be read says nothing of where COM names lead: no
// command may take it for an empty map, which would mean the built-in ports.
TEST_F(PortCommand, AMapThatCannotBeReadIsAFailureOfEveryCommand)
{
    // This entry has to survive each failed command; the end of the test reads it again.
    portMap.Point("COM4", terminal.SlavePath());
    const std::string ports = portMap.Folder() + "/tavinel/ports";
    // Commands that go through the whole map fail at its first name, COM1. Those that are given
    // COM4 fail at that one.
    const std::string saying = "tavinel-port: cannot read the port map entry " + ports
        + "/COM1: Permission denied; make " + ports + " readable: chmod u+rwx " + ports + "\n";
    const std::vector<std::string> commands[] = {
        {"show"}, {"list"}, {"unmap", "COM4"}, {"map", "COM4", machine.ById(adapter.byIdName)},
    };
    // Without any rights on the folder its entries cannot be reached, which differs from finding
    // none. Root is not bound by this, hence RunUnprivileged below.
    ASSERT_EQ(chmod(ports.c_str(), 0), 0);
    for (const std::vector<std::string>& command : commands) {
        SCOPED_TRACE(command.front());
        const CommandResult result = RunUnprivileged(command);
        EXPECT_EQ(result.exitCode, 1) << result.errors;
        // A command of one word reads the whole map and must give the full message; the others
        // need only name COM4 and the reason.
        EXPECT_NE(result.errors.find(command.size() == 1 ? saying : "cannot read the port map entry " + ports
                                         + "/COM4: Permission denied"),
                  std::string::npos)
            << result.errors;
        // Either phrase would mean that the failed read was taken for a missing entry and the
        // built-in port shown in its place.
        EXPECT_EQ(result.output.find("built-in port"), std::string::npos) << result.output;
        EXPECT_EQ(result.output.find("no map entry"), std::string::npos) << result.output;
    }
    // The rights come back before the entry is read and the folder removed. The loop uses EXPECT,
    // which does not leave the test, so a failure there does not skip this.
    ASSERT_EQ(chmod(ports.c_str(), 0755), 0);
    EXPECT_EQ(EntryTarget("COM4"), terminal.SlavePath());
}

TEST_F(PortCommand, MapSaysWhenTheMapFolderIsALinkThatLeadsNowhere)
{
    const std::string ports = portMap.Folder() + "/tavinel/ports";
    fs::remove_all(ports);
    // The folder's name exists but leads to nothing, which is a different case from a missing
    // folder that the command can simply create.
    fs::create_symlink(portMap.Folder() + "/unmounted/ports", ports);

    // The device is a good one, so the folder is the only ground for refusing.
    const CommandResult result = Run({"map", "COM2", terminal.SlavePath()});

    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.errors, "tavinel-port: cannot make the port map entry " + ports + "/COM2: the folder " + ports
                                 + " is a link to " + portMap.Folder()
                                 + "/unmounted/ports, which does not exist; make that folder or remove the link\n");
}

TEST_F(PortCommand, ShowSaysThatAnEntryWasLeftByASenderThatEnded)
{
    // The number is that of this test, which is running, so the path does lead to the terminal.
    // The process is no tavinel-send, though, and the entry must still be told as left over.
    const std::string served = "/proc/" + std::to_string(getpid()) + "/root" + terminal.SlavePath();
    portMap.Point("COM2", served);

    const CommandResult result = Run({"show"});

    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(result.output.find("COM2  " + served + "  map entry, left by a tavinel-send that has ended\n"),
              std::string::npos)
        << result.output;
}

// Root may open anything, so the check runs as "nobody" in a child.
TEST_F(PortCommand, TellsAUserWithoutTheRightWhichGroupToJoin)
{
    // getgrnam gives null on a system without this group, and changing a device's owner needs
    // root; the test is skipped when either is lacking.
    const group* dialout = getgrnam("dialout");
    if (geteuid() != 0 || !dialout)
        GTEST_SKIP() << "needs root, to hand the device to the group dialout and to become nobody";
    // The adapter's line opens for root and for dialout, the built-in one for its owner alone. So
    // the first calls for advice on joining a group, and the second has no group to offer.
    ASSERT_EQ(fchown(adapterLine.Slave(), 0, dialout->gr_gid), 0);
    ASSERT_EQ(fchmod(adapterLine.Slave(), 0660), 0);
    ASSERT_EQ(fchmod(builtInLine.Slave(), 0600), 0);
    ASSERT_EQ(chmod(machine.Root().c_str(), 0755), 0);

    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ends[0]);
        // Dropping the extra groups matters here: a child still in dialout would be allowed to
        // open the adapter. As above, the user changes last.
        if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)
            _exit(3);
        std::ostringstream output;
        std::ostringstream errors;
        RunPortCommand({"list"}, machine.System(), output, errors);
        const std::string text = output.str();
        const bool written = write(ends[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
        // Only 0 lets the parent judge the text; 3 and 4 tell a failed change of user from a short
        // write. _exit again keeps the child from cleaning up the parent's folders.
        _exit(written ? 0 : 4);
    }
    // Without this the loop below would wait for ever, as the parent itself would count as a
    // writer.
    close(ends[1]);
    std::string output;
    char buffer[4096];
    for (ssize_t got; (got = read(ends[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<size_t>(got));
    close(ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // The child must have ended well before its text means anything, so this stops the test first.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    EXPECT_NE(output.find("    access: you may not open it; join the group dialout: sudo usermod -aG dialout "
                          "$USER, then log out and in again\n"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("    access: you may not open it, and no group gives the right\n"), std::string::npos)
        << output;
}

// The command as a process, on the fake machine's device folders.
TEST_F(PortCommand, TheCommandShowsWhereEachNameLeads)
{
    // The program started below inherits these variables, which lead it to the fake machine's
    // folders. They must be set before popen.
    const ScopedEnvironment sysfs("TAVINEL_SYSFS_ROOT", machine.System().sysfs);
    const ScopedEnvironment dev("TAVINEL_DEV_ROOT", machine.System().dev);
    portMap.Point("COM2", machine.ById(adapter.byIdName));
    FILE* command = popen(TAVINEL_PORT_ON_FAKE_MACHINE_PATH " show", "r");
    ASSERT_NE(command, nullptr);
    std::string output;
    char buffer[4096];
    for (size_t got; (got = fread(buffer, 1, sizeof buffer, command)) > 0;)
        output.append(buffer, got);
    // pclose waits for the program and gives a wait status, not an exit code, so it is taken apart
    // with the macros. It comes after the reading, when the output is complete.
    const int status = pclose(command);

    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_NE(output.find("COM1  " + machine.DevPath("ttyS0") + "  built-in port, present\n"), std::string::npos)
        << output;
    // The product name comes from the machine's description of the adapter and is not part of the
    // map entry, so finding it shows that the program read that machine.
    EXPECT_NE(output.find("(FT232R USB UART)"), std::string::npos) << output;
}

} // namespace
