/*
 * Starts the sender program as a separate process and judges it as a user or a receiving machine
 * would: by its exit code, its two output streams, the bytes on the line and the port entries it
 * leaves behind. Pseudo-terminals stand for the cable and for the user's terminal, and temporary
 * folders hold the data files and port maps. In virtual mode the tests wait for the sender's
 * waiting message before starting the real reception, because only then is the entry sure to be
 * there. Usage errors exit with 2, failures and stops with 1.
 */
#include "ProjectVersion.h"
#include "PtyPair.h"
#include "TempFolder.h"
#include "TestBytes.h"
#include "RecordingHost.h"
#include "RunReception.h"
#include "SerialLink.h"
#include "ToolProcess.h"

#include <csignal>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// What a symbolic link points at; empty when there is no link.
std::string LinkTarget(const std::string& path)
{
    // With an error code given, read_symlink returns an empty path instead of throwing when there
    // is no link.
    std::error_code missing;
    return fs::read_symlink(path, missing).string();
}

// Whether the entry leads, through however many links, to a pseudo-terminal.
bool LeadsToPseudoTerminal(const std::string& entry)
{
    std::error_code missing;
    // canonical follows the whole chain and gives an empty path when it leads nowhere, which fails
    // the prefix test; a dangling entry therefore answers false.
    return fs::canonical(entry, missing).string().rfind("/dev/pts/", 0) == 0;
}

// What sha256sum, as a user runs it, says of a file.
std::string Sha256Sum(const std::string& path)
{
    FILE* pipe = popen(("sha256sum '" + path + "'").c_str(), "r");
    // A SHA-256 digest is 64 hexadecimal digits; the zeroed 65th byte ends the string.
    char digest[65] = {};
    // popen succeeds even when the command inside fails, so only a full 64 characters count as a
    // digest.
    const bool read = pipe && std::fread(digest, 1, 64, pipe) == 64;
    if (pipe)
        pclose(pipe);
    return read ? digest : "";
}

bool EntryExists(const std::string& path)
{
    // symlink_status looks at the link itself, so an entry whose target is gone still counts as
    // existing. fs::exists on the path would follow the link and say no.
    std::error_code ignored;
    return fs::exists(fs::symlink_status(path, ignored));
}

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Reads from a descriptor until `done` holds for what came, or until the line
// stays quiet for `quietMs` (bytes cross a pseudo-terminal a moment after
// they are written).
std::string ReadUntil(int descriptor, const std::function<bool(const std::string&)>& done,
                      int quietMs = 1000)
{
    std::string bytes;
    char buffer[4096];
    pollfd line{descriptor, POLLIN, 0};
    // `done` is asked before the first wait, with an empty string, so a condition that already
    // holds for no bytes reads nothing. The quiet time starts again after each read: it limits the
    // gaps, not the whole wait.
    while (!done(bytes) && poll(&line, 1, quietMs) > 0) {
        const ssize_t got = read(descriptor, buffer, sizeof buffer);
        // A hang-up also wakes poll; the read then gives an error or end of file, and what came so
        // far is returned.
        if (got <= 0)
            break;
        bytes.append(buffer, static_cast<size_t>(got));
    }
    return bytes;
}

bool NothingArrives(int descriptor)
{
    // Waits 100 ms for a first byte. Bytes that do arrive are taken off the line and lost to later
    // reads.
    return ReadUntil(descriptor, [](const std::string& bytes) { return !bytes.empty(); }, 100).empty();
}

std::string AsText(const std::vector<unsigned char>& bytes)
{
    return {bytes.begin(), bytes.end()};
}

class SenderCommandTest : public ::testing::Test {
protected:
    std::string DataFile(const std::vector<unsigned char>& data)
    {
        // The counter gives each file of a test its own name, data1.bin first, so several can be
        // alive at once.
        const std::string path = folder.Path("data" + std::to_string(++files) + ".bin");
        WriteWholeFile(path, data);
        return path;
    }

    std::string SparseFile(uintmax_t size)
    {
        // Grows an empty file to the size without writing data, so that even a file of 4 GiB costs
        // next to nothing on a file system with holes. It reads as zeros.
        const std::string path = DataFile({});
        fs::resize_file(path, size);
        return path;
    }

    TempFolder folder;
    int files = 0;
};

TEST_F(SenderCommandTest, HelpShowsAnExampleOfEachModeVersionNamesTheProductAndUsageErrorsExitWithTwo)
{
    const ToolResult help = RunTool(SenderProgram, {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(Contains(help.output, "tavinel-send --release 1.8 --port /dev/ttyUSB0 "));
    EXPECT_TRUE(Contains(help.output, "tavinel-send --release 1.7 --virtual COM2 "));

    const ToolResult version = RunTool(SenderProgram, {"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // Compared whole, so any extra text on standard output fails; the number comes from the build
    // rather than from this test.
    EXPECT_EQ(version.output, "tavinel-send (Tavinel Receiver) " + std::string(ProjectVersion::Number) + "\n");

    const ToolResult refused = RunTool(SenderProgram, {"--release", "1.8", "--port", "COM1", "--virtual", "COM2", "a.bin"});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_TRUE(Contains(refused.errors, "not both")) << refused.errors;
    EXPECT_TRUE(Contains(refused.errors, "--help")) << refused.errors;
    EXPECT_TRUE(refused.output.empty());
}

struct FailureCase {
    const char* name;
    std::vector<std::string> arguments;
    std::string message;
    // Set for the rows that rest on file permissions, which root would pass straight through.
    bool unprivileged = false;
};

TEST_F(SenderCommandTest, EachFailureExitsWithOneAndSaysWhat)
{
    TempPortMap portMap;
    // The entry exists but its target does not, as with an adapter pulled out.
    portMap.Point("COM3", folder.Path("unplugged-adapter"));
    PtyPair busyLine;
    // The lock belongs to the open slave descriptor, so busyLine has to live until the loop is
    // over for the port to stay busy.
    ASSERT_EQ(flock(busyLine.Slave(), LOCK_EX | LOCK_NB), 0);
    PtyPair freeLine;
    // Permissions are looked at as "nobody" when the tests run as root.
    chmod(folder.Path("").c_str(), 0755);
    const std::string data = DataFile(PatternBytes(100));
    chmod(data.c_str(), 0644);
    const std::string locked = DataFile(PatternBytes(100));
    chmod(locked.c_str(), 0);
    const std::string lockedPort = DataFile({});
    chmod(lockedPort.c_str(), 0);
    // One byte over the 1048576 that release 1.7 allows.
    const std::string overDialog = SparseFile(1048577);
    // 0x100000000 is 4294967296, one more than the largest unsigned 32-bit number.
    const std::string over32Bits = SparseFile(0x100000000ull);
    const std::string free = freeLine.SlavePath();

    const FailureCase cases[] = {
        {"missing file", {"--release", "1.8", "--port", free, folder.Path("none.bin")},
         "cannot read '" + folder.Path("none.bin") + "': No such file or directory"},
        {"unreadable file", {"--release", "1.8", "--port", free, locked},
         "cannot read '" + locked + "': Permission denied", true},
        {"folder for a file", {"--release", "1.8", "--port", free, folder.Path("")}, "is not a regular file"},
        {"missing port", {"--release", "1.8", "--port", folder.Path("ttyUSB9"), data},
         "no such port: " + folder.Path("ttyUSB9")},
        {"COM name on an unplugged adapter", {"--release", "1.8", "--port", "COM3", data},
         "no such port: COM3 (" + portMap.EntryPath("COM3") + ")"},
        {"busy port", {"--release", "1.8", "--port", busyLine.SlavePath(), data},
         busyLine.SlavePath() + " is busy"},
        {"refused permission", {"--release", "1.8", "--port", lockedPort, data},
         "sudo usermod -aG dialout $USER, then log in again", true},
        {"not a serial port", {"--release", "1.8", "--port", "/dev/null", data},
         "/dev/null is not a serial port"},
        {"a new pseudo-terminal no receiver has", {"--release", "1.8", "--port", "/dev/ptmx", data},
         "/dev/ptmx makes a new pseudo-terminal at each open, which no receiver has open"},
        {"COM name in small letters", {"--release", "1.8", "--port", "com3", data},
         "no such port: COM3 (" + portMap.EntryPath("COM3") + ")"},
        {"1.7 over the byte-count dialog's limit", {"--release", "1.7", "--port", free, overDialog},
         "1048577 bytes, more than the 1048576"},
        {"1.8 over the 32-bit count", {"--release", "1.8", "--port", free, over32Bits},
         "4294967296 bytes, more than a 32-bit byte count can hold"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        ToolProcess::Setup setup;
        // The sender looks for its port entries under this folder, so the tests neither see nor
        // change the user's own.
        setup.configHome = portMap.Folder();
        setup.unprivileged = c.unprivileged;
        const ToolResult result = RunTool(SenderProgram, c.arguments, setup);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(Contains(result.errors, c.message)) << result.errors;
        EXPECT_TRUE(result.output.empty()) << result.output;
    }
    // One look after the loop covers all the rows that name these lines: a refused transfer must
    // not have put even a framing byte on them.
    EXPECT_TRUE(NothingArrives(freeLine.Master()));
    EXPECT_TRUE(NothingArrives(busyLine.Master()));
}

// What a release puts before the data: some leading bytes and, if counted, a four-byte length.
// That makes 5 bytes for 1.8, 1 for 1.7 and 2 for 1.6.
struct WireCase {
    const char* release;
    size_t leadingBytes;
    bool counted;
    speed_t defaultSpeed;
};

// What a receiving machine sees on its end of the cable: the line at the
// release's speed while the sender has it, and as it was once it is done.
TEST_F(SenderCommandTest, PutsEachReleasesFramingOnTheLineAtItsDefaultSpeed)
{
    const WireCase cases[] = {
        {"1.8", 1, true, B115200},
        {"1.7", 1, false, B115200},
        {"1.6", 2, false, B38400},
    };
    for (const WireCase& c : cases) {
        SCOPED_TRACE(c.release);
        PtyPair line;
        // The line is first put at 4800, which is no release's default, so that both the sender's
        // change of speed and its return to the old one can be seen.
        termios found = line.ReceiverSettings();
        cfsetospeed(&found, B4800);
        cfsetispeed(&found, B4800);
        ASSERT_EQ(tcsetattr(line.Slave(), TCSANOW, &found), 0);
        // A third of a second of sending at least, so that the sender is
        // still at it when its first bytes arrive.
        const std::vector<unsigned char> data = PatternBytes(4000, 7);
        ToolProcess sender(SenderProgram, {"--release", c.release, "--port", line.SlavePath(), DataFile(data)}, {});

        std::string wire = ReadUntil(line.Master(), [](const std::string& bytes) { return !bytes.empty(); });
        // Freezes the sender while it holds the line, so it cannot finish and restore the settings
        // before they are read.
        sender.Signal(SIGSTOP);
        const termios sending = line.ReceiverSettings();
        sender.Signal(SIGCONT);
        const size_t framing = c.leadingBytes + (c.counted ? 4 : 0);
        // Picks up after the bytes already in wire, which does not grow until ReadUntil returns;
        // the condition therefore adds the two sizes to know when the whole frame is in.
        wire += ReadUntil(
            line.Master(), [&](const std::string& bytes) { return wire.size() + bytes.size() >= framing + data.size(); });
        EXPECT_EQ(sender.Wait(), 0) << sender.Errors();
        // Not a terminal: no progress bar.
        EXPECT_TRUE(sender.Errors().empty()) << sender.Errors();

        EXPECT_EQ(cfgetospeed(&sending), c.defaultSpeed);
        // Has to hold before the substr calls below, which throw when they start past the end.
        ASSERT_EQ(wire.size(), framing + data.size());
        if (c.counted) {
            // The count goes lowest byte first: 4000 is 0x0FA0, sent as A0 0F 00 00. The explicit
            // length of 4 is needed because a plain literal would stop at the first zero.
            EXPECT_EQ(wire.substr(c.leadingBytes, 4), std::string("\xA0\x0F\x00\x00", 4));
        }
        EXPECT_EQ(wire.substr(framing), AsText(data));
        const termios after = line.ReceiverSettings();
        EXPECT_EQ(cfgetospeed(&after), speed_t(B4800));
    }
}

// Each drawing of the line, as the terminal shows it: what comes after the
// last carriage return of each redraw, without the blanks over a longer one.
std::vector<std::string> DrawnLines(const std::string& drawn)
{
    std::vector<std::string> lines;
    size_t start = 0;
    // Cuts at each carriage return or newline and drops the empty pieces: "\r50%  \r100%\n" gives
    // "50%" and "100%". After the last piece start is one past the size, which ends the loop.
    while (start <= drawn.size()) {
        size_t end = drawn.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = drawn.size();
        std::string line = drawn.substr(start, end - start);
        // For a piece of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the
        // whole piece is erased.
        line.erase(line.find_last_not_of(' ') + 1);
        if (!line.empty())
            lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

TEST_F(SenderCommandTest, DrawsAProgressLineAsWideAsTheTerminal)
{
    // 3000 data bytes with the 5 framing bytes of release 1.8 make the 3005 shown. As the terminal
    // narrows, the bar and the byte counts go first, then the speed and the time left; the
    // percentage stays to the end.
    const struct {
        unsigned short columns;
        std::vector<std::string> shown;
        std::vector<std::string> dropped;
    } cases[] = {
        {100, {"] 100%  3005/3005 bytes  ", "/s  0:00 left"}, {}},
        {60, {"] 100%  3005/3005 bytes  ", "/s  0:00 left"}, {}},
        {40, {"100%  ", "/s  0:00 left"}, {"[", "bytes"}},
        {12, {"100%"}, {"bytes", "left"}},
    };
    const std::string data = DataFile(PatternBytes(3000));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.columns) + " columns");
        PtyPair line;
        PtyPair terminal;
        winsize size{};
        size.ws_col = c.columns;
        size.ws_row = 24;
        ASSERT_EQ(ioctl(terminal.Master(), TIOCSWINSZ, &size), 0);
        ToolProcess::Setup setup;
        // The sender's error stream becomes a terminal of the given width, and that is where the
        // progress line is drawn.
        setup.errorDescriptor = terminal.Slave();
        ToolProcess sender(SenderProgram, {"--release", "1.8", "--port", line.SlavePath(), data}, setup);
        EXPECT_EQ(sender.Wait(), 0) << sender.Errors();
        // Read after the sender has exited; the drawing waits in the pseudo-terminal, whose slave
        // end the test still holds open.
        const std::string drawn = ReadUntil(
            terminal.Master(), [](const std::string& text) { return Contains(text, "100%") && Contains(text, "\n"); });

        const std::vector<std::string> lines = DrawnLines(drawn);
        ASSERT_FALSE(lines.empty()) << drawn;
        for (const std::string& shown : lines)
            EXPECT_LT(shown.size(), c.columns) << shown;
        // Only the final drawing is certain to show 100%, so the parts are looked for there; the
        // width is checked on each one.
        const std::string& last = lines.back();
        for (const std::string& part : c.shown)
            EXPECT_TRUE(Contains(last, part)) << last;
        for (const std::string& part : c.dropped)
            EXPECT_FALSE(Contains(last, part)) << last;
    }
}

// A transfer that takes over an hour at its speed is announced before the
// first byte goes; a short one is not.
TEST_F(SenderCommandTest, AnnouncesATransferOfOverAnHour)
{
    // At ten bits a byte, 2000000 bytes take about 4167 seconds at 4800 bps, or 69.4 minutes,
    // announced as 1 h 10 min. At 115200 they take under three minutes.
    const struct {
        uintmax_t size;
        const char* speed;
        const char* announcement;
    } cases[] = {
        {2000000, "4800", "At 4800 bps this takes 1 h 10 min."},
        {2000000, "115200", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.speed) + " bps");
        PtyPair line;
        ToolProcess sender(SenderProgram, {"--release", "1.8", "--port", line.SlavePath(), "--speed", c.speed, SparseFile(c.size)},
                             {});
        // The announcement comes before this line, so the output so far is enough to tell whether
        // it was made.
        ASSERT_FALSE(sender.WaitForLine("Sending").empty()) << sender.Errors();
        EXPECT_EQ(Contains(sender.Output(), "this takes"), c.announcement != nullptr) << sender.Output();
        if (c.announcement) {
            EXPECT_TRUE(Contains(sender.Output(), c.announcement)) << sender.Output();
        }
        // The transfer is not awaited, since it would last over an hour; the sender is stopped and
        // collected before the next row.
        sender.Signal(SIGTERM);
        sender.Wait();
    }
}

struct VirtualCase {
    const char* release;
    ProtocolVariant variant;
    size_t size;
};

// The real binary against the real reception: the entry appears, the
// receiver gets the file, the entry goes.
TEST_F(SenderCommandTest, VirtualModeServesTheReceiverThenRemovesTheEntry)
{
    const VirtualCase cases[] = {
        {"1.8", ProtocolVariant::Tavinel18, 2000},
        {"1.7", ProtocolVariant::Tavinel17, 1500},
        {"1.6", ProtocolVariant::Tavinel16, 800},
    };
    for (const VirtualCase& c : cases) {
        SCOPED_TRACE(c.release);
        TempPortMap portMap;
        const std::vector<unsigned char> data = PatternBytes(c.size, static_cast<unsigned>(c.size));
        ToolProcess sender(SenderProgram, {"--release", c.release, "--virtual", "COM2", DataFile(data)}, {portMap.Folder()});

        RecordingHost host;
        host.settings.variant = c.variant;
        host.settings.destinationPath = folder.Path(std::string("received-") + c.release);
        // Releases 1.7 and 1.6 send no count, so the receiver takes it from the sender's own
        // message, as a user would type it in. The number is what follows the last blank.
        if (c.variant != ProtocolVariant::Tavinel18) {
            const std::string count = sender.WaitForLine("byte-count dialog: ");
            ASSERT_FALSE(count.empty()) << sender.Errors();
            host.settings.byteCount = std::stoi(count.substr(count.rfind(' ') + 1));
        }
        // The reception must not start earlier: until this message the COM2 entry may not exist.
        ASSERT_FALSE(sender.WaitForLine("Waiting for the receiver to open COM2").empty());
        EXPECT_TRUE(LeadsToPseudoTerminal(portMap.EntryPath("COM2")));

        RunReception(host, host.settings);
        // The exit code is collected before the entry is looked for, as the sender removes it on
        // its way out.
        EXPECT_EQ(sender.Wait(), 0) << sender.Errors();
        EXPECT_EQ(host.status, "Termine");
        EXPECT_EQ(ReadWholeFile(host.settings.destinationPath), data);
        EXPECT_FALSE(EntryExists(portMap.EntryPath("COM2")));
        EXPECT_TRUE(Contains(sender.Output(), std::string("Start the receiver on COM2 for a Tavinel ") + c.release
                                                  + " sender."));
    }
}

// Success only when the receiver took every byte: a receiver expecting fewer
// bytes closes the line with the rest unread, whether they still sat in the
// line (all of the frame fitted in it) or had not been sent yet.
TEST_F(SenderCommandTest, VirtualModeReportsSuccessOnlyWhenTheReceiverTookEveryByte)
{
    const struct {
        const char* name;
        size_t size;
        int32_t receiverCount;
        int exitCode;
        // Release 1.7 sends one byte before the data, hence 8001 for 8000. A receiver told 5000
        // takes 5001 of them and leaves 3000; of 30001 it leaves 25000.
        std::string unread;
    } cases[] = {
        {"every byte taken", 8000, 8000, 0, ""},
        {"the rest left in the line", 8000, 5000, 1, "leaving 3000 of 8001 bytes unread"},
        {"the rest not yet sent", 30000, 5000, 1, "leaving 25000 of 30001 bytes unread"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempPortMap portMap;
        const std::string data = DataFile(PatternBytes(c.size));
        ToolProcess sender(SenderProgram, {"--release", "1.7", "--virtual", "COM2", data}, {portMap.Folder()});
        ASSERT_FALSE(sender.WaitForLine("Waiting for the receiver").empty()) << sender.Errors();

        RecordingHost host;
        host.settings.variant = ProtocolVariant::Tavinel17;
        host.settings.byteCount = c.receiverCount;
        host.settings.destinationPath = folder.Path("received-" + std::to_string(c.receiverCount));
        RunReception(host, host.settings);
        // The receiver is content in all three rows, having got the count it was told; only the
        // sender can know that bytes were left.
        EXPECT_EQ(host.status, "Termine");
        EXPECT_EQ(sender.Wait(), c.exitCode) << sender.Errors();
        EXPECT_EQ(Contains(sender.Output(), "Done:"), c.exitCode == 0) << sender.Output();
        if (c.exitCode == 0) {
            // The digest covers the data without the framing, so it matches what sha256sum says of
            // the received file.
            EXPECT_TRUE(Contains(sender.Output(), "SHA-256 of the data: " + Sha256Sum(host.settings.destinationPath)))
                << sender.Output();
        } else {
            EXPECT_TRUE(Contains(sender.Errors(), c.unread)) << sender.Errors();
        }
        EXPECT_FALSE(EntryExists(portMap.EntryPath("COM2")));
    }
}

// A sender killed outright cannot take its entry away. The entry then leads
// nowhere, so the receiver opens no stranger's pseudo-terminal, and the next
// sender takes it over; an entry of a sender still running stays its own.
TEST_F(SenderCommandTest, AnEntryLeftByAKilledSenderLeadsNowhereAndIsTakenOver)
{
    TempPortMap portMap;
    const std::string entry = portMap.EntryPath("COM2");
    {
        ToolProcess killed(SenderProgram, {"--release", "1.8", "--virtual", "COM2", DataFile(PatternBytes(10))}, {portMap.Folder()});
        ASSERT_FALSE(killed.WaitForLine("Waiting for the receiver").empty()) << killed.Errors();
        // SIGKILL cannot be caught, so the sender gets no chance to remove its entry.
        killed.Signal(SIGKILL);
        killed.Wait();
    }
    EXPECT_TRUE(EntryExists(entry));
    CSerialLink receiverLink;
    // The entry is still there, but opening through it has to fail, not reach some other
    // pseudo-terminal.
    EXPECT_FALSE(receiverLink.Open("COM2", 115200, "FXI"));
    receiverLink.Close();

    const std::vector<unsigned char> data = PatternBytes(700);
    ToolProcess next(SenderProgram, {"--release", "1.8", "--virtual", "COM2", DataFile(data)}, {portMap.Folder()});
    ASSERT_FALSE(next.WaitForLine("Waiting for the receiver").empty()) << next.Errors();
    EXPECT_TRUE(Contains(next.Output(), "left by a tavinel-send that is gone; taking it over")) << next.Output();
    EXPECT_TRUE(LeadsToPseudoTerminal(entry));

    // Runs while the second sender is still waiting, so the same entry that was free to take over
    // a moment ago now has a live owner.
    const ToolResult refused = RunTool(SenderProgram, {"--release", "1.8", "--virtual", "COM2", DataFile(data)},
                                                  {portMap.Folder()});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(Contains(refused.errors, "points at")) << refused.errors;

    // Variant, port and count are left as the host has them; the sender is a 1.8 one, which sends
    // the count itself.
    RecordingHost host;
    host.settings.destinationPath = folder.Path("received");
    RunReception(host, host.settings);
    EXPECT_EQ(next.Wait(), 0) << next.Errors();
    EXPECT_EQ(ReadWholeFile(host.settings.destinationPath), data);
    // The sender that took the entry over also removes it, so nothing of the killed one remains.
    EXPECT_FALSE(EntryExists(entry));
}

TEST_F(SenderCommandTest, VirtualModeLeavesAnEntryPointingElsewhereAlone)
{
    TempPortMap portMap;
    // The target need not exist: LinkTarget reads the text of the link, so the check works with no
    // such adapter.
    portMap.Point("COM2", "/dev/ttyUSB7");
    const ToolResult result = RunTool(SenderProgram, {"--release", "1.8", "--virtual", "COM2", DataFile(PatternBytes(10))},
                                                 {portMap.Folder()});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(Contains(result.errors, "points at /dev/ttyUSB7")) << result.errors;
    EXPECT_TRUE(Contains(result.errors, "--force")) << result.errors;
    EXPECT_EQ(LinkTarget(portMap.EntryPath("COM2")), "/dev/ttyUSB7");
}

TEST_F(SenderCommandTest, ForcedVirtualModePutsTheReplacedEntryBack)
{
    TempPortMap portMap;
    portMap.Point("COM2", "/dev/ttyUSB7");
    ToolProcess sender(SenderProgram, {"--release", "1.8", "--virtual", "COM2", "--force", DataFile(PatternBytes(10))},
                         {portMap.Folder()});
    ASSERT_FALSE(sender.WaitForLine("Waiting for the receiver").empty()) << sender.Errors();
    // With --force the entry leads to the sender's line for as long as it runs; the old target
    // comes back only when it ends.
    EXPECT_TRUE(LeadsToPseudoTerminal(portMap.EntryPath("COM2")));

    sender.Signal(SIGTERM);
    // A stop by signal is not a success, so the code is 1 although the old entry is put back.
    EXPECT_EQ(sender.Wait(), 1);
    EXPECT_EQ(LinkTarget(portMap.EntryPath("COM2")), "/dev/ttyUSB7");
}

TEST_F(SenderCommandTest, AStopSignalWhileWaitingRemovesTheEntry)
{
    // Both the signal of kill and that of Ctrl+C have to go through the same clean-up.
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        // No port map yet: the sender makes its folders.
        const std::string configHome = folder.Path("config-" + std::to_string(signal));
        // Spelled out by hand because there is no TempPortMap here; a folder of its own for each
        // signal means the sender has to create the path both times.
        const std::string entry = configHome + "/tavinel/ports/COM4";
        ToolProcess sender(SenderProgram, {"--release", "1.7", "--virtual", "COM4", DataFile(PatternBytes(10))}, {configHome});
        ASSERT_FALSE(sender.WaitForLine("Waiting for the receiver").empty()) << sender.Errors();
        EXPECT_TRUE(EntryExists(entry));

        sender.Signal(signal);
        // Wait comes before the checks below: the message and the removal are complete only once
        // the process has ended.
        EXPECT_EQ(sender.Wait(), 1);
        EXPECT_TRUE(Contains(sender.Errors(), "stopped while waiting for the receiver")) << sender.Errors();
        EXPECT_FALSE(EntryExists(entry));
    }
}

} // namespace
