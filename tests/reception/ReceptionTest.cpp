/*
 * Runs whole receptions over a pseudo-terminal and checks the resulting file, the host's recorded
 * events and the state of the line. A test fills host.settings, then passes Receive the bytes to
 * send and, where it must act midway, a callback that gets the recording host. The callback can
 * sample the file, send a held-back byte or clear running to stop. Settings must be complete
 * before Receive, and what is left on the line is examined after it returns. Parameterized suites
 * vary protocol release, announced count and line settings.
 */
#include "ReceptionFixture.h"
#include "TestBytes.h"

#include <termios.h>

namespace {

using Bytes = std::vector<unsigned char>;

// Sent after the last data byte. 0x0D and 0x13 are CR and XOFF, which a cooked line would
// translate or swallow, so finding all three unread and unchanged shows both that the reception
// stopped in time and that the line was raw.
const Bytes Trailing{0x55, 0x0D, 0x13};

struct MainPathCase {
    // Becomes part of the test name, for which GoogleTest accepts only letters, digits and
    // underscores; it must also be unique within the table.
    const char* name;
    ProtocolVariant variant;
    int32_t windowCount;
    // What the sender puts before the data, none of which may reach the file. For release 1.8 it
    // is one byte and then the count, low byte first: B8 0B 00 00 is 0x0BB8, or 3000. Release 1.7
    // has one byte and 1.6 has two, and there the window's count decides where the data ends.
    Bytes framing;
    size_t dataSize;
    const char* waitingText;
    // GoogleTest finds this through the argument's type and prints the name instead of a dump of
    // the struct's bytes.
    friend void PrintTo(const MainPathCase& c, std::ostream* out) { *out << c.name; }
};

// The window's count is deliberately wrong for release 1.8: the sender's
// count must replace it.
const MainPathCase MainPaths[] = {
    {"Release18", ProtocolVariant::Tavinel18, 7, {0x00, 0xB8, 0x0B, 0x00, 0x00}, 3000,
     ReceptionText::WaitingVersion18},
    {"Release17", ProtocolVariant::Tavinel17, 3000, {0x5A}, 3000, ReceptionText::WaitingVersion17},
    {"Release16", ProtocolVariant::Tavinel16, 3000, {0x00, 0xFF}, 3000, ReceptionText::WaitingVersion16},
};

class MainPath : public ReceptionFixture, public ::testing::WithParamInterface<MainPathCase> {};

TEST_P(MainPath, FileHoldsExactlyTheDataBytesAndTheRestStaysUnread)
{
    const MainPathCase& c = GetParam();
    host.settings.variant = c.variant;
    host.settings.byteCount = c.windowCount;
    const Bytes data = PatternBytes(c.dataSize);

    Receive(Joined(Joined(c.framing, data), Trailing));
    // The reception can end with the last data byte while the trailing bytes are still on their
    // way, so the line is examined only once the sender has finished.
    sender.WaitUntilSent();

    EXPECT_EQ(Received(), data);
    EXPECT_EQ(host.status, "Termine");
    EXPECT_EQ(host.resets, 1);
    EXPECT_FALSE(host.stoppedOnSilence);
    EXPECT_EQ(line.UnreadAtReceiver(Trailing.size()), Trailing);
    EXPECT_TRUE(line.EchoedBack().empty());
    const std::vector<std::string> statuses = host.Statuses();
    // Ends the test here if there are fewer than two statuses, since the next lines index them.
    ASSERT_GE(statuses.size(), 2u);
    EXPECT_EQ(statuses[0], "Ouverture du port de communication...");
    EXPECT_EQ(statuses[1], c.waitingText);
}

INSTANTIATE_TEST_SUITE_P(Variants, MainPath, ::testing::ValuesIn(MainPaths),
                         [](const auto& info) { return std::string(info.param.name); });

struct ZeroCountCase {
    const char* name;
    ProtocolVariant variant;
    Bytes framing;
    friend void PrintTo(const ZeroCountCase& c, std::ostream* out) { *out << c.name; }
};

// The window's count is 0 in each case, and for release 1.8 the sender's four count bytes say 0 as
// well. The first framing byte is not zero, so a framing byte taken for data would show in the
// file.
const ZeroCountCase ZeroCounts[] = {
    {"Release18FourZeroCountBytes", ProtocolVariant::Tavinel18, {0x01, 0x00, 0x00, 0x00, 0x00}},
    {"Release17CountZero", ProtocolVariant::Tavinel17, {0x01}},
    {"Release16CountZero", ProtocolVariant::Tavinel16, {0x01, 0x02}},
};

class ZeroCount : public ReceptionFixture, public ::testing::WithParamInterface<ZeroCountCase> {};

TEST_P(ZeroCount, EndsAfterTheFramingWithAnEmptyFile)
{
    const ZeroCountCase& c = GetParam();
    host.settings.variant = c.variant;
    host.settings.byteCount = 0;

    Receive(Joined(c.framing, Trailing));
    sender.WaitUntilSent();

    EXPECT_EQ(host.status, "Termine");
    EXPECT_EQ(host.resets, 1);
    // The file has to be created even though nothing is written to it.
    EXPECT_TRUE(std::filesystem::exists(host.settings.destinationPath));
    EXPECT_TRUE(Received().empty());
    // Two zero positions are recorded even when no data comes; progress steps would add to them.
    EXPECT_EQ(host.EventsOf("position:"), (std::vector<std::string>{"0", "0"}));
    // rfind with position 0 tests for a prefix. The colon matters: "Reception des donnees..." is a
    // phase and would not match, while "Reception: 1024/..." is a progress step.
    for (const std::string& status : host.Statuses())
        EXPECT_EQ(status.rfind("Reception: ", 0), std::string::npos) << status;
    EXPECT_EQ(line.UnreadAtReceiver(Trailing.size()), Trailing);
}

INSTANTIATE_TEST_SUITE_P(Variants, ZeroCount, ::testing::ValuesIn(ZeroCounts),
                         [](const auto& info) { return std::string(info.param.name); });

using Reception = ReceptionFixture;

// Progress moves in steps of 1024 bytes, so 1023 is the largest transfer without one. The full
// status list is compared, which also rules out a closing step for the remainder.
TEST_F(Reception, BelowOneKibibyteShowsNoProgressStep)
{
    host.settings.variant = ProtocolVariant::Tavinel17;
    host.settings.byteCount = 1023;
    const Bytes data = PatternBytes(1023);

    Receive(Joined({0x00}, data));

    EXPECT_EQ(Received(), data);
    EXPECT_EQ(host.Statuses(), (std::vector<std::string>{
                                   "Ouverture du port de communication...",
                                   "Attente de l'envoi de donnees... (Version 1.7)",
                                   "Reception des donnees...",
                                   "Termine",
                               }));
    EXPECT_EQ(host.EventsOf("position:"), (std::vector<std::string>{"0", "0"}));
}

// The step at 1024 belongs before the 1024th byte: the sender holds that byte
// back until the receiver has written the other 1023.
TEST_F(Reception, OneKibibyteStepsOnceBeforeItsLastByte)
{
    host.settings.variant = ProtocolVariant::Tavinel17;
    host.settings.byteCount = 1024;
    const Bytes data = PatternBytes(1024);
    // 1023 bytes: with these in the file the reception still lacks one byte and cannot end until
    // the callback sends it.
    const Bytes allButLast(data.begin(), data.end() - 1);
    bool lastByteSent = false;
    std::string statusBeforeLastByte;
    std::vector<std::string> positionsBeforeLastByte;

    Receive(Joined({0x00}, allButLast), [&](RecordingHost& h) {
        // The callback runs repeatedly, so the flag keeps the last byte from being sent twice, and
        // the size check waits until the other 1023 are in the file.
        if (lastByteSent || ReceivedSize() != allButLast.size())
            return;
        // Status and positions are copied before the byte is sent; taken later, they could not
        // show that the step came first.
        statusBeforeLastByte = h.status;
        positionsBeforeLastByte = h.EventsOf("position:");
        line.Send({data.back()});
        lastByteSent = true;
    });

    EXPECT_EQ(Received(), data);
    EXPECT_EQ(statusBeforeLastByte, "Reception: 1024/1024 Octets Recus");
    // The two zeros from the start, then 1024 while the file holds only 1023 bytes.
    EXPECT_EQ(positionsBeforeLastByte, (std::vector<std::string>{"0", "0", "1024"}));
    EXPECT_EQ(host.EventsOf("position:"), (std::vector<std::string>{"0", "0", "1024"}));
    EXPECT_EQ(host.status, "Termine");
}

TEST_F(Reception, Release18TenThousandBytesShowsEveryStepInOrder)
{
    host.settings.variant = ProtocolVariant::Tavinel18;
    // Wrong on purpose: the count of 10000 in the framing has to win, otherwise the file would end
    // after three bytes.
    host.settings.byteCount = 3;
    const Bytes data = PatternBytes(10000);
    std::vector<std::string> positions{"0", "0"};
    std::vector<std::string> statuses{
        "Ouverture du port de communication...",
        "Attente de la communication... (Version 1.8)",
        "Reception de la taille du fichier...",
        "Reception des donnees...",
    };
    std::vector<uintmax_t> writtenAtEachStep;
    // Nine steps, 1024 to 9216. The next would be 10240, beyond the 10000 bytes, so "Termine"
    // follows the ninth directly.
    for (uint32_t step = 1024; step <= 9216; step += 1024) {
        positions.push_back(std::to_string(step));
        statuses.push_back(ProgressStatus(step, 10000));
    }
    statuses.push_back("Termine");

    // After the first byte, 10 27 00 00 read low byte first is 0x2710, or 10000.
    Receive(Joined({0xA5, 0x10, 0x27, 0x00, 0x00}, data), [&](RecordingHost& h) {
        if (h.DrainFollowsStatus() && h.status.rfind("Reception: ", 0) == 0)
            writtenAtEachStep.push_back(ReceivedSize());
    });

    EXPECT_EQ(Received(), data);
    EXPECT_EQ(host.EventsOf("count:"), (std::vector<std::string>{"10000 octets"}));
    // The range is first 100 and then the sender's count.
    EXPECT_EQ(host.EventsOf("range:"), (std::vector<std::string>{"100", "10000"}));
    EXPECT_EQ(host.EventsOf("position:"), positions);
    EXPECT_EQ(host.Statuses(), statuses);
    // At each step every byte before it is already in the file.
    ASSERT_EQ(writtenAtEachStep.size(), 9u);
    // Step i is shown when its last byte is about to be handled, so at least 1024 * (i + 1) - 1
    // bytes are written: 1023 at the first step and 9215 at the ninth.
    for (size_t i = 0; i < writtenAtEachStep.size(); ++i)
        EXPECT_GE(writtenAtEachStep[i], 1024 * (i + 1) - 1);
}

struct LargeCountCase {
    const char* name;
    Bytes countBytes;
    const char* countText;
    friend void PrintTo(const LargeCountCase& c, std::ostream* out) { *out << c.name; }
};

// Low byte first, 00 00 00 80 is 0x80000000, one more than an int32_t can hold; treated as signed
// it would show as -2147483648, and FF FF FF FF as -1.
const LargeCountCase LargeCounts[] = {
    {"JustAboveInt32", {0x00, 0x00, 0x00, 0x80}, "2147483648"},
    {"Largest", {0xFF, 0xFF, 0xFF, 0xFF}, "4294967295"},
};

class LargeCount : public ReceptionFixture,
                   public ::testing::WithParamInterface<LargeCountCase> {};

// A few KiB of such a transfer suffice; the user then stops it.
TEST_P(LargeCount, IsShownUnsigned)
{
    const LargeCountCase& c = GetParam();
    const std::string count = c.countText;
    host.settings.variant = ProtocolVariant::Tavinel18;

    // 5000 bytes are enough to reach the step at 4096 but not the one at 5120, so the callback has
    // to end the reception there; the announced count is never reached.
    Receive(Joined(Joined({0xA5}, c.countBytes), PatternBytes(5000)), [&](RecordingHost& h) {
        if (h.status == ProgressStatus(4096, std::stoull(count)))
            h.running = false;
    });

    EXPECT_EQ(host.EventsOf("count:"), (std::vector<std::string>{count + " octets"}));
    EXPECT_EQ(host.EventsOf("range:"), (std::vector<std::string>{"100", count}));
    const std::vector<std::string> statuses = host.Statuses();
    EXPECT_NE(std::find(statuses.begin(), statuses.end(), "Reception: 1024/" + count + " Octets Recus"),
              statuses.end());
    // A stop by the user ends with the same status as a complete transfer.
    EXPECT_EQ(host.status, "Termine");
    // The step at 4096 appears once 4095 bytes are written. How many more arrive before the stop
    // takes effect is left open, hence a lower bound and a prefix check.
    EXPECT_GE(ReceivedSize(), 4095u);
    EXPECT_TRUE(IsPrefixOf(Received(), PatternBytes(5000)));
}

INSTANTIATE_TEST_SUITE_P(Release18, LargeCount, ::testing::ValuesIn(LargeCounts),
                         [](const auto& info) { return std::string(info.param.name); });

// Every value a terminal would act on (line ends, XON/XOFF, interrupt, end of
// file, erase, NUL) and every other byte value, in runs and in pairs.
Bytes EveryByteValue()
{
    Bytes bytes;
    // Even rounds count up and odd rounds down, so neighbouring values meet in both orders, and
    // 255 and 0 are doubled where rounds join.
    for (int round = 0; round < 4; ++round)
        for (int value = 0; value < 256; ++value)
            bytes.push_back(static_cast<unsigned char>(round % 2 ? 255 - value : value));
    const Bytes awkward{'\r', '\n', '\r', '\r', '\n', 0x13, 0x13, 0x11, 0x03, 0x04, 0x1A, 0x00,
                        0x7F, 0xFF, 0x1C, 0x15, 0x17, 0x16, 0x12, 0x0F, 0xFF, 0x00, 0x13};
    // Eight runs of 23 bytes after the 1024 above make 1208 bytes in all.
    for (int round = 0; round < 8; ++round)
        bytes.insert(bytes.end(), awkward.begin(), awkward.end());
    return bytes;
}

// The line keeps the settings a new terminal has until the reception opens it.
TEST_F(Reception, EveryByteValueArrivesUnchangedAndNothingIsEchoed)
{
    const termios before = line.ReceiverSettings();
    // These four checks make sure the line starts cooked and echoing. Had it been raw already, the
    // test would pass without the reception changing anything.
    ASSERT_TRUE(before.c_lflag & ICANON);
    ASSERT_TRUE(before.c_lflag & ECHO);
    ASSERT_TRUE(before.c_iflag & IXON);
    ASSERT_TRUE(before.c_iflag & ICRNL);
    host.settings.variant = ProtocolVariant::Tavinel17;
    const Bytes data = EveryByteValue();
    host.settings.byteCount = static_cast<int32_t>(data.size());
    // Spare bytes after the data, so that a swallowed byte shows as a wrong
    // file rather than as a reception waiting for ever.
    const Bytes spare(16, 0x20);

    // The framing byte 0x11 is XON, which a line still doing flow control would swallow; the first
    // data byte would then be taken as framing and the file would be shifted by one.
    Receive(Joined(Joined({0x11}, data), spare));
    sender.WaitUntilSent();

    EXPECT_EQ(Received(), data);
    EXPECT_TRUE(line.EchoedBack().empty());
    EXPECT_EQ(line.UnreadAtReceiver(spare.size()), spare);
}

struct LineSettingsCase {
    const char* name;
    uint32_t lineSpeed;
    LineInterface lineInterface;
    speed_t speed;
    bool rtsHandshake;
    friend void PrintTo(const LineSettingsCase& c, std::ostream* out) { *out << c.name; }
};

// The six speeds alternate between the two interfaces, so each interface meets three speeds; Fxi
// expects the RTS handshake and Sb87 does not.
const LineSettingsCase LineSettings[] = {
    {"Speed115200Fxi", 115200, LineInterface::Fxi, B115200, true},
    {"Speed57600Sb87", 57600, LineInterface::Sb87, B57600, false},
    {"Speed38400Fxi", 38400, LineInterface::Fxi, B38400, true},
    {"Speed19200Sb87", 19200, LineInterface::Sb87, B19200, false},
    {"Speed9600Fxi", 9600, LineInterface::Fxi, B9600, true},
    {"Speed4800Sb87", 4800, LineInterface::Sb87, B4800, false},
};

class WindowSettings : public ReceptionFixture,
                       public ::testing::WithParamInterface<LineSettingsCase> {};

TEST_P(WindowSettings, ReachTheLine)
{
    const LineSettingsCase& c = GetParam();
    host.settings.lineSpeed = c.lineSpeed;
    host.settings.lineInterface = c.lineInterface;
    // Zeroed, so if the callback never sees the waiting status the speed reads as B0, which no
    // case expects.
    termios during{};

    Receive(Bytes{}, [&](RecordingHost& h) {
        if (IsWaitingForSender(h.status)) {
            // The settings are taken while the reception still holds the port, because closing the
            // link puts the earlier ones back. Nothing is sent, so the callback must also stop the
            // reception.
            during = line.ReceiverSettings();
            h.running = false;
        }
    });

    EXPECT_EQ(cfgetispeed(&during), c.speed);
    EXPECT_EQ(cfgetospeed(&during), c.speed);
    EXPECT_EQ((during.c_cflag & CRTSCTS) != 0, c.rtsHandshake);
}

INSTANTIATE_TEST_SUITE_P(Lists, WindowSettings, ::testing::ValuesIn(LineSettings),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
