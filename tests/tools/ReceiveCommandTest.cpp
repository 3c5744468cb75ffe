#include "HoldingProcess.h"
#include "TestFramer.h"
#include "PtyPair.h"
#include "TempFolder.h"
#include "TestBytes.h"
#include "Sha256.h"
#include "ToolProcess.h"

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

std::vector<unsigned char> Framed(const char* release, const std::vector<unsigned char>& data)
{
    const ProtocolVariant variant = std::strcmp(release, "1.8") == 0 ? ProtocolVariant::Tavinel18
        : std::strcmp(release, "1.7") == 0                           ? ProtocolVariant::Tavinel17
                                                                     : ProtocolVariant::Tavinel16;
    return Joined(TestFraming(variant, static_cast<uint32_t>(data.size())), data);
}

std::string DigestOf(const std::vector<unsigned char>& data)
{
    Sha256 sum;
    sum.Add(data.data(), data.size());
    return sum.HexDigest();
}

std::vector<unsigned char> Prefix(const std::vector<unsigned char>& data, size_t size)
{
    return {data.begin(), data.begin() + static_cast<std::ptrdiff_t>(size)};
}

// The progress text for a step shows before that step's byte is taken, so a
// test that must stop after a given byte waits for the file to hold it.
bool WaitForFileSize(const std::string& path, uintmax_t size)
{
    for (int tries = 0; tries < 3000; ++tries) {
        std::error_code error;
        if (fs::file_size(path, error) == size && !error)
            return true;
        usleep(10'000);
    }
    return false;
}

// Starts a 1.7 receiver of 4096 bytes on `line` and sends it `half` of
// them, returning once they are in `destination`.
void StartHalfWay(std::optional<ToolProcess>& receiver, PtyPair& line, const std::string& destination,
                  const std::vector<unsigned char>& half)
{
    line.ReleaseReceiverSide();
    receiver.emplace(ReceiverProgram,
                     std::vector<std::string>{"--release", "1.7", "--count", "4096", "--port", line.SlavePath(),
                                              destination},
                     ToolProcess::Setup{});
    ASSERT_FALSE(receiver->WaitForErrorLine("Waiting for the data... (Version 1.7)").empty())
        << receiver->Errors();
    ASSERT_TRUE(line.Send(Framed("1.7", half)));
    ASSERT_FALSE(receiver->WaitForErrorLine("Reception: 2048/4096 bytes received").empty()) << receiver->Errors();
    ASSERT_TRUE(WaitForFileSize(destination, half.size())) << receiver->Errors();
}

class ReceiveCommandTest : public testing::Test {
protected:
    TempFolder folder;
};

// The real receiver against the real sender simulator, through the port map:
// each release's framing, the count given for 1.7 and 1.6, the summary.
TEST_F(ReceiveCommandTest, ReceivesEachReleaseFromTheSenderSimulator)
{
    struct ReleaseCase {
        const char* release;
        size_t size;
    };
    const ReleaseCase cases[] = {{"1.8", 3000}, {"1.7", 1500}, {"1.6", 700}};
    for (const ReleaseCase& c : cases) {
        SCOPED_TRACE(c.release);
        TempPortMap portMap;
        const std::vector<unsigned char> data = PatternBytes(c.size, static_cast<unsigned>(c.size));
        const std::string source = folder.Path(std::string("source-") + c.release);
        const std::string destination = folder.Path(std::string("received-") + c.release);
        WriteWholeFile(source, data);

        ToolProcess sender(SenderProgram, {"--release", c.release, "--virtual", "COM3", source},
                           {portMap.Folder()});
        ASSERT_FALSE(sender.WaitForLine("Waiting for the receiver").empty()) << sender.Errors();
        std::vector<std::string> arguments{"--release", c.release, "--port", "COM3"};
        if (std::strcmp(c.release, "1.8") != 0)
            arguments.insert(arguments.end(), {"--count", std::to_string(c.size)});
        arguments.push_back(destination);
        const ToolResult received = RunTool(ReceiverProgram, arguments, {portMap.Folder()});

        EXPECT_EQ(received.exitCode, 0) << received.errors;
        EXPECT_EQ(sender.Wait(), 0) << sender.Errors();
        EXPECT_EQ(ReadWholeFile(destination), data);
        EXPECT_TRUE(Contains(received.output, destination + ": " + std::to_string(c.size) + " bytes in "))
            << received.output;
        EXPECT_TRUE(Contains(received.output, "complete.\nSHA-256 of the data: " + DigestOf(data))) << received.output;
        EXPECT_TRUE(Contains(received.errors, "Finished\n")) << received.errors;
    }
}

// The byte-count dialog's range and reading, refused before anything is
// opened or created.
TEST_F(ReceiveCommandTest, RefusesACountOutsideTheDialogsRangeAndTouchesNothing)
{
    struct CountCase {
        const char* count;
        const char* error;
    };
    const CountCase cases[] = {
        {"1048577", "--count takes a whole number from 0 to 1048576, not '1048577'"},
        {"-5", "--count takes a whole number from 0 to 1048576, not '-5'"},
        {"2e3", "--count takes a whole number, not '2e3'"},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.count);
        const std::string destination = folder.Path("refused");
        const ToolResult refused = RunTool(ReceiverProgram, {"--release", "1.7", "--count", c.count,
                                                             "--port", "/dev/null", destination});
        EXPECT_EQ(refused.exitCode, 2);
        EXPECT_TRUE(Contains(refused.errors, std::string("tavinel-receive: ") + c.error)) << refused.errors;
        EXPECT_TRUE(Contains(refused.errors, "Try 'tavinel-receive --help'.")) << refused.errors;
        EXPECT_FALSE(fs::exists(destination));
    }
}

// Ctrl-C, SIGTERM and a closed terminal stop: the file keeps what arrived,
// the summary says it is incomplete, and the exit status says stopped.
TEST_F(ReceiveCommandTest, EachStopSignalKeepsWhatArrived)
{
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        PtyPair line;
        const std::string destination = folder.Path(std::string("stopped-") + sigabbrev_np(signal));
        const std::vector<unsigned char> data = PatternBytes(2048);
        std::optional<ToolProcess> receiver;
        ASSERT_NO_FATAL_FAILURE(StartHalfWay(receiver, line, destination, data));

        receiver->Signal(signal);
        EXPECT_EQ(receiver->Wait(), 3);
        EXPECT_TRUE(Contains(receiver->Errors(), std::string("stopped by SIG") + sigabbrev_np(signal)))
            << receiver->Errors();
        EXPECT_EQ(ReadWholeFile(destination), data);
        EXPECT_TRUE(Contains(receiver->Output(), "2048 of 4096 bytes in ")) << receiver->Output();
        EXPECT_TRUE(Contains(receiver->Output(), "INCOMPLETE.\nSHA-256 of the data: " + DigestOf(data)))
            << receiver->Output();
    }
}

// A file that another program deleted, replaced, truncated or overwrote in
// place during the reception is no file to trust, whether the reception then
// stops or every byte arrives: the summary still counts the bytes written, a
// warning says what happened, and the exit status is its own.
TEST_F(ReceiveCommandTest, AFileTamperedWithDuringTheReceptionSaysSo)
{
    const struct {
        const char* name;
        std::function<void(const std::string&)> tamper;
        const char* warning;
    } cases[] = {
        {"deleted", [](const std::string& path) { fs::remove(path); }, "was deleted or replaced"},
        {"replaced",
         [](const std::string& path) {
             WriteWholeFile(path + ".new", {'x'});
             fs::rename(path + ".new", path);
         },
         "was deleted or replaced"},
        {"truncated", [](const std::string& path) { fs::resize_file(path, 10); }, "was changed by another program"},
        {"overwritten in place",
         [](const std::string& path) {
             std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
             file.seekp(100);
             file.write("\0\0\0\0\0\0\0\0", 8);
         },
         "was changed by another program"},
    };
    for (const auto& c : cases) {
        for (const bool stopped : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (stopped ? ", then stopped" : ", then complete"));
            PtyPair line;
            const std::string destination =
                folder.Path(std::string("tampered-") + c.name + (stopped ? "-stopped" : "-complete"));
            const std::vector<unsigned char> data = PatternBytes(4096);
            std::optional<ToolProcess> receiver;
            ASSERT_NO_FATAL_FAILURE(StartHalfWay(receiver, line, destination, Prefix(data, 2048)));
            c.tamper(destination);

            if (stopped)
                receiver->Signal(SIGTERM);
            else
                ASSERT_TRUE(line.Send(std::vector<unsigned char>(data.begin() + 2048, data.end())));
            EXPECT_EQ(receiver->Wait(), 5);
            EXPECT_TRUE(Contains(receiver->Errors(), c.warning)) << receiver->Errors();
            const std::vector<unsigned char> written = stopped ? Prefix(data, 2048) : data;
            EXPECT_TRUE(Contains(receiver->Output(), std::to_string(written.size()) + " of 4096 bytes in "))
                << receiver->Output();
            EXPECT_TRUE(Contains(receiver->Output(), "INCOMPLETE.\nSHA-256 of the data: " + DigestOf(written)))
                << receiver->Output();
        }
    }
}

// Unattended use cannot wait for ever: no sender at all, and a sender that
// falls silent before its count.
TEST_F(ReceiveCommandTest, TheTwoTimeOutsEndTheReceptionKeepingWhatArrived)
{
    struct TimeoutCase {
        const char* option;
        size_t sentBytes;
        const char* error;
        const char* summary;
    };
    const TimeoutCase cases[] = {
        {"--wait-timeout", 0, "no sender started within 1 s (--wait-timeout)",
         ": nothing received; no file kept."},
        {"--stall-timeout", 100, "the line fell silent for 1 s (--stall-timeout)",
         ": 100 of 1000 bytes in "},
    };
    for (const TimeoutCase& c : cases) {
        SCOPED_TRACE(c.option);
        PtyPair line;
        line.ReleaseReceiverSide();
        const std::string destination = folder.Path(std::string("timed") + c.option);
        ToolProcess receiver(ReceiverProgram, {"--release", "1.7", "--count", "1000", c.option, "1",
                                               "--port", line.SlavePath(), destination}, {});
        ASSERT_FALSE(receiver.WaitForErrorLine("Waiting for the data...").empty()) << receiver.Errors();
        const std::vector<unsigned char> data = PatternBytes(c.sentBytes);
        if (c.sentBytes != 0) {
            ASSERT_TRUE(line.Send(Framed("1.7", data)));
        }

        EXPECT_EQ(receiver.Wait(), 4);
        EXPECT_TRUE(Contains(receiver.Errors(), c.error)) << receiver.Errors();
        EXPECT_TRUE(Contains(receiver.Output(), destination + c.summary)) << receiver.Output();
        // A file that got no byte is taken away again.
        EXPECT_EQ(fs::exists(destination), c.sentBytes != 0);
        if (c.sentBytes != 0) {
            EXPECT_EQ(ReadWholeFile(destination), data);
        }
    }
}

// The drop-folder case: three senders one after the other, each file to a
// new name, a file already there left alone; the sender's entry gone before
// its data, so the receiver's next opening cannot find a finished line.
TEST_F(ReceiveCommandTest, RepeatReceivesFileAfterFileWithoutOverwriting)
{
    TempPortMap portMap;
    // Between two senders COM3 leads nowhere, whatever serial ports this
    // machine has.
    portMap.Point("COM3", folder.Path("no-such-device"));
    const std::vector<unsigned char> kept{'k', 'e', 'e', 'p'};
    WriteWholeFile(folder.Path("recu-2.bin"), kept);
    ToolProcess receiver(ReceiverProgram, {"--release", "1.8", "--port", "COM3", "--repeat",
                                           folder.Path("recu-{n}.bin")}, {portMap.Folder()});
    ASSERT_FALSE(receiver.WaitForErrorLine("Trying again every second.").empty()) << receiver.Errors();

    std::vector<std::vector<unsigned char>> sent;
    for (unsigned file = 0; file < 3; ++file) {
        SCOPED_TRACE(file);
        sent.push_back(PatternBytes(1000 + 700 * file, file + 1));
        const std::string source = folder.Path("source-" + std::to_string(file));
        WriteWholeFile(source, sent.back());
        const ToolResult sender = RunTool(SenderProgram, {"--release", "1.8", "--virtual", "COM3",
                                                          "--force", source}, {portMap.Folder()});
        EXPECT_EQ(sender.exitCode, 0) << sender.errors;
        EXPECT_LT(sender.output.find("COM3 points at"), sender.output.find("Sending")) << sender.output;
        EXPECT_FALSE(receiver.WaitForLine("SHA-256 of the data: " + DigestOf(sent.back())).empty()) << receiver.Errors();
    }
    receiver.Signal(SIGTERM);
    EXPECT_EQ(receiver.Wait(), 3);

    EXPECT_EQ(ReadWholeFile(folder.Path("recu-1.bin")), sent[0]);
    EXPECT_EQ(ReadWholeFile(folder.Path("recu-2.bin")), kept);
    EXPECT_EQ(ReadWholeFile(folder.Path("recu-3.bin")), sent[1]);
    EXPECT_EQ(ReadWholeFile(folder.Path("recu-4.bin")), sent[2]);
    EXPECT_FALSE(fs::exists(folder.Path("recu-5.bin")));
    EXPECT_TRUE(Contains(receiver.Errors(), "stopped by SIGTERM")) << receiver.Errors();
}

// A busy port is waited for, said once, and the wait's time-out still counts
// through the tries; the names taken for each try are given back, and the
// last word is the refusal, not a sender that never came. --json gives the
// ending its line all the same.
TEST_F(ReceiveCommandTest, WaitsForABusyPortUntilTheWaitTimeoutAndSaysWhy)
{
    for (const bool repeat : {false, true}) {
        SCOPED_TRACE(repeat ? "repeat" : "one file");
        PtyPair line;
        line.ReleaseReceiverSide();
        HoldingProcess terminal(line.SlavePath(), "picocom");
        ASSERT_TRUE(terminal.Holding());
        std::vector<std::string> arguments{"--release", "1.8", "--port", line.SlavePath(), "--wait-timeout", "2",
                                           "--json"};
        if (repeat)
            arguments.insert(arguments.end(), {"--repeat", folder.Path("busy-{n}.bin")});
        else
            arguments.push_back(folder.Path("busy"));
        const ToolResult waited = RunTool(ReceiverProgram, arguments);

        EXPECT_EQ(waited.exitCode, 4);
        const std::string refusal =
            "is in use by another program: picocom (pid " + std::to_string(terminal.Pid()) + ").";
        const std::string waiting = refusal + " Trying again every second.";
        const size_t said = waited.errors.find(waiting);
        ASSERT_NE(said, std::string::npos) << waited.errors;
        EXPECT_EQ(waited.errors.find("Trying again", said + waiting.size()), std::string::npos) << waited.errors;
        EXPECT_TRUE(Contains(waited.errors, refusal + " Still so after 2 s (--wait-timeout).\n")) << waited.errors;
        EXPECT_FALSE(Contains(waited.errors, "no sender started")) << waited.errors;
        EXPECT_TRUE(Contains(waited.output, "\"ending\": \"wait-timeout\", \"reason\": ")) << waited.output;
        EXPECT_TRUE(Contains(waited.output, refusal + " Still so after 2 s (--wait-timeout).\"")) << waited.output;
        EXPECT_FALSE(fs::exists(folder.Path(repeat ? "busy-1.bin" : "busy")));
    }
}

// A line that goes away mid-file: an error for one file; with --repeat the
// file is reported incomplete and the port waited for again.
TEST_F(ReceiveCommandTest, AHangUpEndsTheFileIncomplete)
{
    for (const bool repeat : {false, true}) {
        SCOPED_TRACE(repeat ? "repeat" : "one file");
        PtyPair line;
        line.ReleaseReceiverSide();
        const std::string destination = folder.Path(repeat ? "hung-1.bin" : "hung");
        std::vector<std::string> arguments{"--release", "1.8", "--port", line.SlavePath()};
        if (repeat)
            arguments.insert(arguments.end(), {"--repeat", folder.Path("hung-{n}.bin")});
        else
            arguments.push_back(destination);
        ToolProcess receiver(ReceiverProgram, arguments, {});
        ASSERT_FALSE(receiver.WaitForErrorLine("Waiting for the sender").empty()) << receiver.Errors();
        const std::vector<unsigned char> data = PatternBytes(2048);
        ASSERT_TRUE(line.Send(Framed18(5000, data)));
        ASSERT_FALSE(receiver.WaitForErrorLine("Reception: 2048/5000 bytes received").empty()) << receiver.Errors();

        line.HangUp();
        ASSERT_FALSE(receiver.WaitForLine("SHA-256 of the data: " + DigestOf(data)).empty()) << receiver.Errors();
        if (repeat) {
            ASSERT_FALSE(receiver.WaitForErrorLine("Trying again every second.").empty()) << receiver.Errors();
            receiver.Signal(SIGTERM);
        }
        EXPECT_EQ(receiver.Wait(), repeat ? 3 : 1);
        EXPECT_TRUE(Contains(receiver.Errors(), "Reception error\ntavinel-receive: the port went away"))
            << receiver.Errors();
        EXPECT_TRUE(Contains(receiver.Output(), destination + ": 2048 of 5000 bytes in ")) << receiver.Output();
        EXPECT_EQ(ReadWholeFile(destination), data);
        EXPECT_FALSE(fs::exists(folder.Path("hung-2.bin")));
    }
}

// A program that opens the port during the reception may take its bytes:
// the file ends incomplete, and the program is named. It is told of as it
// opens, even on a silent line, before the sender's next bytes could go to
// it. (A receiver that waited for bytes to look would wait here until the
// test's time-out; its stall time-out, later, only ends a run by hand.)
TEST_F(ReceiveCommandTest, ASecondReaderEndsTheFileIncompleteAndIsNamed)
{
    PtyPair line;
    line.ReleaseReceiverSide();
    const std::string destination = folder.Path("shared");
    ToolProcess receiver(ReceiverProgram,
                         {"--release", "1.8", "--stall-timeout", "120", "--port", line.SlavePath(), destination}, {});
    ASSERT_FALSE(receiver.WaitForErrorLine("Waiting for the sender").empty()) << receiver.Errors();
    const std::vector<unsigned char> data = PatternBytes(5000);
    const std::vector<unsigned char> framed = Framed18(5000, data);
    ASSERT_TRUE(line.Send(Prefix(framed, framed.size() - (data.size() - 2048))));
    ASSERT_TRUE(WaitForFileSize(destination, 2048));

    // Root's programs slip past the port's exclusivity, as this one does.
    HoldingProcess reader(line.SlavePath(), "cat");
    if (!reader.Holding())
        GTEST_SKIP() << "needs root, whose programs may open a port held exclusively";

    EXPECT_EQ(receiver.Wait(), 1);
    EXPECT_TRUE(Contains(receiver.Errors(), "Reception error\ntavinel-receive: " + line.SlavePath()
                                                + " was opened by another program during the reception: cat (pid "
                                                + std::to_string(reader.Pid()) + ")"))
        << receiver.Errors();
    EXPECT_TRUE(Contains(receiver.Output(), destination + ": ")) << receiver.Output();
    EXPECT_EQ(ReadWholeFile(destination), Prefix(data, 2048));
}

// FILE is taken before the port is waited for and never opened again by
// name: a link put in its place meanwhile leads the bytes nowhere, and the
// file they went to is said to be gone.
TEST_F(ReceiveCommandTest, ALinkSwappedInDuringTheWaitIsNeverFollowed)
{
    const std::string destination = folder.Path("out.bin");
    const std::string victim = folder.Path("victim");
    const std::vector<unsigned char> before = PatternBytes(5000, 7);
    WriteWholeFile(victim, before);
    const std::string port = folder.Path("port");
    ToolProcess receiver(ReceiverProgram, {"--release", "1.8", "--port", port, "--wait-timeout", "30", destination},
                         {});
    ASSERT_FALSE(receiver.WaitForErrorLine("Trying again every second.").empty()) << receiver.Errors();
    fs::remove(destination);
    fs::create_symlink(victim, destination);
    PtyPair line;
    line.ReleaseReceiverSide();
    fs::create_symlink(line.SlavePath(), port);
    ASSERT_FALSE(receiver.WaitForErrorLine("Waiting for the sender").empty()) << receiver.Errors();
    const std::vector<unsigned char> data = PatternBytes(1024);
    ASSERT_TRUE(line.Send(Framed18(1024, data)));

    EXPECT_EQ(receiver.Wait(), 5);
    EXPECT_TRUE(
        Contains(receiver.Errors(), "The file " + destination + " was deleted or replaced during the reception."))
        << receiver.Errors();
    EXPECT_EQ(ReadWholeFile(victim), before);
    EXPECT_TRUE(fs::is_symlink(destination));
}

// A virtual pair made as most users make one: socat holds each end's slave
// as well as its master, and is the line's other end, no second reader.
TEST_F(ReceiveCommandTest, ASocatPairIsReceivedThroughExactly)
{
    const std::string receiverEnd = folder.Path("receiver-end");
    const std::string senderEnd = folder.Path("sender-end");
    ToolProcess pair("/usr/bin/socat", {"-d", "-d", "pty,raw,echo=0,link=" + receiverEnd,
                                        "pty,raw,echo=0,link=" + senderEnd}, {});
    ASSERT_FALSE(pair.WaitForErrorLine("starting data transfer loop").empty()) << pair.Errors();
    const std::vector<unsigned char> data = PatternBytes(20000, 3);
    const std::string source = folder.Path("source");
    const std::string destination = folder.Path("received");
    WriteWholeFile(source, data);

    ToolProcess receiver(ReceiverProgram, {"--release", "1.8", "--port", receiverEnd, destination}, {});
    ASSERT_FALSE(receiver.WaitForErrorLine("Waiting for the sender").empty()) << receiver.Errors();
    const ToolResult sender = RunTool(SenderProgram, {"--release", "1.8", "--port", senderEnd, source});

    EXPECT_EQ(sender.exitCode, 0) << sender.errors;
    EXPECT_EQ(receiver.Wait(), 0) << receiver.Errors();
    EXPECT_EQ(ReadWholeFile(destination), data);
}

// A destination that cannot take the bytes ends the run, also with --repeat
// (every next file would fail the same way), keeping what was written.
TEST_F(ReceiveCommandTest, AFullDiskEndsTheRunKeepingWhatWasWritten)
{
    struct FullCase {
        const char* name;
        std::string destination;
        bool repeat;
        rlim_t fileSizeLimit;
        const char* error;
    };
    const FullCase cases[] = {
        {"full disk", "/dev/full", false, 0, "Disk full while writing /dev/full."},
        {"size limit", folder.Path("limited"), false, 1000, "File size limit exceeded"},
        {"size limit, repeat", folder.Path("limited-1.bin"), true, 1000,
         "File size limit exceeded"},
    };
    for (const FullCase& c : cases) {
        SCOPED_TRACE(c.name);
        PtyPair line;
        line.ReleaseReceiverSide();
        const std::vector<unsigned char> data = PatternBytes(4000);
        ToolProcess::Setup setup;
        setup.fileSizeLimit = c.fileSizeLimit;
        std::vector<std::string> arguments{"--release", "1.8", "--port", line.SlavePath()};
        if (c.repeat)
            arguments.insert(arguments.end(), {"--repeat", folder.Path("limited-{n}.bin")});
        else
            arguments.insert(arguments.end(), {"--overwrite", c.destination});
        ToolProcess receiver(ReceiverProgram, arguments, setup);
        ASSERT_FALSE(receiver.WaitForErrorLine("Waiting for the sender").empty()) << receiver.Errors();
        ASSERT_TRUE(line.Send(Framed18(data)));

        EXPECT_EQ(receiver.Wait(), 1);
        EXPECT_TRUE(Contains(receiver.Errors(), c.error)) << receiver.Errors();
        if (c.fileSizeLimit != 0) {
            EXPECT_EQ(ReadWholeFile(c.destination), Prefix(data, c.fileSizeLimit));
            EXPECT_TRUE(Contains(receiver.Output(), "1000 of 4000 bytes in ")) << receiver.Output();
        }
    }
}

// A journal gets the status texts as lines, the progress steps only at each
// tenth; a terminal gets one progress line drawn over itself.
TEST_F(ReceiveCommandTest, ProgressSuitsWhereTheStatusGoes)
{
    const std::vector<unsigned char> data = PatternBytes(20480);
    {
        PtyPair line;
        line.ReleaseReceiverSide();
        ToolProcess journal(ReceiverProgram, {"--release", "1.8", "--port", line.SlavePath(),
                                              folder.Path("journal")}, {});
        ASSERT_TRUE(line.Send(Framed18(data)));
        EXPECT_EQ(journal.Wait(), 0) << journal.Errors();
        std::string expected = "Opening the port...\n"
                               "Waiting for the sender... (Version 1.8)\n"
                               "Receiving the file size...\n"
                               "Receiving the data...\n";
        for (int step = 2; step <= 20; step += 2)
            expected += "Reception: " + std::to_string(step * 1024) + "/20480 bytes received\n";
        expected += "Finished\n";
        EXPECT_EQ(journal.Errors(), expected);
    }
    // A terminal: the bar where its width allows, the percentage always.
    const struct {
        unsigned short columns;
        std::string first;
        std::vector<std::string> dropped;
    } terminals[] = {
        {100, "\r[#.............................] 5%  1024/20480 bytes", {}},
        {30, "\r5%  1024/20480 bytes", {"["}},
        {16, "\r[..........] 5%", {"bytes"}},
        {8, "\r5%", {"[", "bytes"}},
    };
    for (const auto& t : terminals) {
        SCOPED_TRACE(std::to_string(t.columns) + " columns");
        PtyPair line;
        line.ReleaseReceiverSide();
        PtyPair terminal;
        winsize size{};
        size.ws_col = t.columns;
        size.ws_row = 24;
        ASSERT_EQ(ioctl(terminal.Master(), TIOCSWINSZ, &size), 0);
        ToolProcess::Setup setup;
        setup.errorDescriptor = terminal.Slave();
        const std::string file = folder.Path("terminal-" + std::to_string(t.columns));
        ToolProcess shown(ReceiverProgram, {"--release", "1.8", "--port", line.SlavePath(), file}, setup);
        ASSERT_TRUE(line.Send(Framed18(data)));
        EXPECT_EQ(shown.Wait(), 0);
        const std::vector<unsigned char> bytes = terminal.EchoedBack();
        const std::string drawn(bytes.begin(), bytes.end());
        EXPECT_TRUE(Contains(drawn, "Receiving the data...\n" + t.first)) << drawn;
        for (const std::string& part : t.dropped)
            EXPECT_FALSE(Contains(drawn.substr(drawn.find("data...\n")), part)) << drawn;
        EXPECT_FALSE(Contains(drawn, "bytes received")) << drawn;
        EXPECT_TRUE(Contains(drawn, "\rFinished\n")) << drawn;
    }
}

// --quiet: nothing on standard error but the errors, on a terminal or not;
// the summary on standard output stays.
TEST_F(ReceiveCommandTest, QuietSaysOnlyTheErrors)
{
    const std::vector<unsigned char> data = PatternBytes(20480);
    for (const bool onTerminal : {false, true}) {
        SCOPED_TRACE(onTerminal ? "terminal" : "journal");
        PtyPair line;
        line.ReleaseReceiverSide();
        PtyPair terminal;
        ToolProcess::Setup setup;
        if (onTerminal)
            setup.errorDescriptor = terminal.Slave();
        const std::string file = folder.Path(onTerminal ? "quiet-terminal" : "quiet-journal");
        ToolProcess quiet(ReceiverProgram, {"--release", "1.8", "-q", "--port", line.SlavePath(), file}, setup);
        ASSERT_TRUE(line.Send(Framed18(data)));
        EXPECT_EQ(quiet.Wait(), 0);
        EXPECT_EQ(quiet.Errors(), "");
        if (onTerminal) {
            EXPECT_TRUE(terminal.EchoedBack().empty());
        }
        EXPECT_TRUE(Contains(quiet.Output(), "20480 bytes in ")) << quiet.Output();
    }
    ToolProcess refused(ReceiverProgram, {"--release", "1.8", "--quiet", "--port", folder.Path("no-such-port"),
                                          folder.Path("never")}, {});
    EXPECT_EQ(refused.Wait(), 1);
    EXPECT_TRUE(Contains(refused.Errors(), "tavinel-receive: ")) << refused.Errors();
    EXPECT_FALSE(Contains(refused.Errors(), "Cannot open the port\n")) << refused.Errors();
    EXPECT_FALSE(Contains(refused.Errors(), "Opening the port")) << refused.Errors();
}

} // namespace
