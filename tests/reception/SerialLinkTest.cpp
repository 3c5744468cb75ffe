/*
 * Checks how a serial line is set up, first as plain calculation and then on a real descriptor.
 * ConfigureLine turns old termios settings into wanted ones or refuses, and SettingsTook compares
 * the wanted settings with those read back; both are tested on values alone. The SerialLinkOnPty
 * tests open a CSerialLink on the receiving side of a pseudo-terminal, reached under the name
 * COM1, and look at the port from outside the link. They cover reading, hang-up, exclusive use and
 * restoring the settings on Close.
 */
#include "PtyPair.h"
#include "TempFolder.h"
#include "SerialLink.h"
#include "TermiosSettings.h"

#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

using Bytes = std::vector<unsigned char>;

// The settings a new terminal starts with: cooked, echoing, XON/XOFF.
termios NewTerminalSettings()
{
    // The pair exists only for this statement; the caller gets a copy of the settings and no open
    // terminal.
    return PtyPair(ReceiverSide::NewTerminal).ReceiverSettings();
}

// The name is compared to the letter: other case, a missing space, an extra space or an empty name
// all leave the handshake on.
TEST(ConfigureLine, SwitchesRtsHandshakeOffOnlyForExactlySb87)
{
    struct Case {
        const char* interfaceName;
        bool handshake;
    };
    const Case cases[] = {
        {"SB 87", false}, {"FXI", true}, {"sb 87", true}, {"SB87", true}, {" SB 87", true},
        {"SB 87 ", true}, {"", true},
    };
    for (const Case& c : cases) {
        // Starting from both states shows that the handshake is really switched on or off, and not
        // merely left as it was found.
        for (const bool handshakeBefore : {false, true}) {
            SCOPED_TRACE(std::string("\"") + c.interfaceName + "\", handshake before "
                         + (handshakeBefore ? "on" : "off"));
            termios old = NewTerminalSettings();
            old.c_cflag = handshakeBefore ? old.c_cflag | CRTSCTS : old.c_cflag & ~CRTSCTS;
            const std::optional<termios> line = ConfigureLine(old, 9600, c.interfaceName);
            ASSERT_TRUE(line);
            EXPECT_EQ((line->c_cflag & CRTSCTS) != 0, c.handshake);
        }
    }
}

TEST(ConfigureLine, KeepsDataBitsParityAndStopBits)
{
    struct Case {
        const char* name;
        tcflag_t cflag;
        tcflag_t iflag;
    };
    // With CMSPAR the parity bit is constant: mark when PARODD is set too, space when it is not.
    const Case cases[] = {
        {"SevenBitsEvenParityChecked", CS7 | PARENB, INPCK},
        {"EightBitsTwoStopBits", CS8 | CSTOPB, 0},
        {"SevenBitsOddParity", CS7 | PARENB | PARODD, INPCK},
        {"SevenBitsMarkParity", CS7 | PARENB | PARODD | CMSPAR, 0},
        {"SevenBitsSpaceParity", CS7 | PARENB | CMSPAR, 0},
        {"ParityErrorsIgnored", CS8 | PARENB, INPCK | IGNPAR},
        {"FiveBits", CS5, 0},
    };
    // Every bit a case may set. The old bits have to be cleared first because the size is a field,
    // not a flag: on Linux CS8 is 0x30 and CS7 is 0x20, so adding CS7 to a CS8 line would leave
    // CS8.
    constexpr tcflag_t Framing = CSIZE | PARENB | PARODD | CMSPAR | CSTOPB;
    constexpr tcflag_t ParityChecks = INPCK | IGNPAR;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        termios old = NewTerminalSettings();
        old.c_cflag = (old.c_cflag & ~Framing) | c.cflag;
        old.c_iflag = (old.c_iflag & ~ParityChecks) | c.iflag;
        // The handshake bit lives in the same c_cflag word as the framing, so both interface names
        // are tried to show that switching it disturbs nothing else.
        for (const char* interfaceName : {"FXI", "SB 87"}) {
            const std::optional<termios> line = ConfigureLine(old, 19200, interfaceName);
            ASSERT_TRUE(line);
            // Comparing the whole mask also catches a framing bit that was added, not only one
            // that was lost.
            EXPECT_EQ(line->c_cflag & Framing, c.cflag);
            EXPECT_EQ(line->c_iflag & ParityChecks, c.iflag);
        }
    }
}

TEST(ConfigureLine, SetsEachOfTheSixSpeeds)
{
    const std::pair<uint32_t, speed_t> speeds[] = {
        {115200, B115200}, {57600, B57600}, {38400, B38400},
        {19200, B19200}, {9600, B9600}, {4800, B4800},
    };
    for (const auto& [baudRate, constant] : speeds) {
        SCOPED_TRACE(baudRate);
        const std::optional<termios> line = ConfigureLine(NewTerminalSettings(), baudRate, "FXI");
        ASSERT_TRUE(line);
        EXPECT_EQ(cfgetispeed(&*line), constant);
        EXPECT_EQ(cfgetospeed(&*line), constant);
    }
}

TEST(ConfigureLine, RefusesASpeedNoPortOffers)
{
    // Zero must not pass as B0, which in termios asks for a hang-up. 1234 lies between standard
    // rates, and 4294967295 is the largest value the parameter can carry.
    for (const uint32_t baudRate : {0u, 1234u, 4294967295u}) {
        SCOPED_TRACE(baudRate);
        EXPECT_FALSE(ConfigureLine(NewTerminalSettings(), baudRate, "FXI"));
    }
}

// Nothing between the wire and the file: no line editing, no echo, no
// signals, no CR/LF translation, no XON/XOFF, reads that never wait.
TEST(ConfigureLine, MakesACookedTerminalRaw)
{
    termios old = NewTerminalSettings();
    // A new terminal lacks most of these flags, so they are set here; otherwise finding them clear
    // afterwards would prove nothing.
    old.c_iflag |= IXOFF | IXANY | ISTRIP | INLCR | IGNCR | BRKINT | PARMRK;
    // The opposite case: the line needs CREAD to receive at all and CLOCAL to ignore the modem's
    // carrier, so they are removed to show that ConfigureLine puts them in.
    old.c_cflag &= ~(CREAD | CLOCAL);
    old.c_cc[VMIN] = 4;
    old.c_cc[VTIME] = 5;

    const std::optional<termios> line = ConfigureLine(old, 115200, "SB 87");

    ASSERT_TRUE(line);
    EXPECT_EQ(line->c_lflag & (ICANON | ECHO | ECHOE | ECHOK | ECHONL | ISIG | IEXTEN), 0u);
    EXPECT_EQ(line->c_iflag & (ICRNL | INLCR | IGNCR | IXON | IXOFF | IXANY | ISTRIP | BRKINT | PARMRK),
              0u);
    EXPECT_EQ(line->c_oflag & OPOST, 0u);
    EXPECT_EQ(line->c_cflag & (CREAD | CLOCAL), tcflag_t(CREAD | CLOCAL));
    // One byte is enough to satisfy a read and no timer runs, in place of the four bytes and half
    // a second set above.
    EXPECT_EQ(line->c_cc[VMIN], 1);
    EXPECT_EQ(line->c_cc[VTIME], 0);
}

// What the line reads back after a change decides whether the change took.
TEST(SettingsTook, OnlyWhenEveryPartOfTheChangeIsThere)
{
    struct Case {
        const char* name;
        // Applied to a copy of the wanted settings, to imitate a driver that accepted the call but
        // kept or altered something.
        std::function<void(termios&)> driverChange;
        bool took;
    };
    // The last case is the exception: ConfigureLine carries the stop bits over from the old
    // settings, so a difference there does not mean that the change failed.
    const Case cases[] = {
        {"all there", [](termios&) {}, true},
        {"another speed", [](termios& line) { cfsetispeed(&line, B9600); }, false},
        {"handshake not switched", [](termios& line) { line.c_cflag ^= CRTSCTS; }, false},
        {"still line by line", [](termios& line) { line.c_lflag |= ICANON; }, false},
        {"still XON/XOFF", [](termios& line) { line.c_iflag |= IXON; }, false},
        {"reads that wait for several bytes", [](termios& line) { line.c_cc[VMIN] = 4; }, false},
        {"a framing setting the change left alone", [](termios& line) { line.c_cflag ^= CSTOPB; }, true},
    };
    const std::optional<termios> wanted = ConfigureLine(NewTerminalSettings(), 115200, "FXI");
    ASSERT_TRUE(wanted);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so that one deviation does not carry over into the next.
        termios actual = *wanted;
        c.driverChange(actual);
        EXPECT_EQ(SettingsTook(*wanted, actual), c.took);
    }
}

class SerialLinkOnPty : public ::testing::Test {
protected:
    // Makes COM1 lead to this test's own pseudo-terminal, so the tests open the link by its port
    // name as a user would.
    void SetUp() override { portMap.Point("COM1", line.SlavePath()); }

    // Asks the kernel through the pair's own descriptor, independently of any link. If the request
    // fails, the zero stays and the port counts as not exclusive.
    bool Exclusive() const
    {
        int exclusive = 0;
        ioctl(line.Slave(), TIOCGEXCL, &exclusive);
        return exclusive != 0;
    }

    PtyPair line{ReceiverSide::NewTerminal};
    TempPortMap portMap;
};

TEST_F(SerialLinkOnPty, OpenLeavesTheLineRawAtTheChosenSpeed)
{
    CSerialLink link;

    ASSERT_TRUE(link.Open("COM1", 4800, "FXI"));

    // Read from the terminal itself and not from the link, so the link's own account is not taken
    // at its word.
    const termios settings = line.ReceiverSettings();
    EXPECT_EQ(settings.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(settings.c_iflag & (ICRNL | IXON), 0u);
    EXPECT_EQ(settings.c_oflag & OPOST, 0u);
    EXPECT_EQ(cfgetispeed(&settings), speed_t(B4800));
    EXPECT_TRUE(settings.c_cflag & CRTSCTS);
}

// The settings in our own words agree with what the port itself holds.
TEST_F(SerialLinkOnPty, TellsItsSettingsAsReadBackFromThePort)
{
    struct Case {
        uint32_t speed;
        const char* interfaceName;
        bool handshake;
    };
    const Case cases[] = {{4800, "FXI", true}, {115200, "SB 87", false}, {38400, "FXI", true}};
    // All cases share one terminal, so each Open starts from what the previous Close put back.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.speed) + " " + c.interfaceName);
        CSerialLink link;
        // A link that is not open has no settings to tell, both before the first Open and after
        // Close.
        EXPECT_FALSE(link.Settings());
        ASSERT_TRUE(link.Open("COM1", c.speed, c.interfaceName));
        EXPECT_EQ(link.Settings(), (LineSettings{c.speed, c.handshake, true}));
        EXPECT_EQ(SettingsOf(line.ReceiverSettings()), link.Settings());
        link.Close();
        EXPECT_FALSE(link.Settings());
        // Put back as found: a new terminal's settings, cooked.
        EXPECT_FALSE(SettingsOf(line.ReceiverSettings()).raw);
    }
}

// A pseudo-terminal has no RTS line to drop; that must not fail the open.
TEST_F(SerialLinkOnPty, OpensForSb87)
{
    CSerialLink link;
    EXPECT_TRUE(link.Open("COM1", 38400, "SB 87"));
    EXPECT_FALSE(line.ReceiverSettings().c_cflag & CRTSCTS);
}

TEST_F(SerialLinkOnPty, ReadsWhatTheSenderSentAndSendsNothingBack)
{
    CSerialLink link;
    ASSERT_TRUE(link.Open("COM1", 115200, "FXI"));
    // CR, LF, XON, XOFF, interrupt, NUL and 0xFF: a cooked line would translate, swallow or act on
    // several of these.
    const Bytes sent{'\r', '\n', 0x11, 0x13, 0x03, 0x00, 0xFF};
    line.Send(sent);

    Bytes received;
    unsigned char buffer[64];
    // Bytes cross a pseudo-terminal a moment after they are written.
    for (int tries = 0; received.size() < sent.size() && tries < 1000; ++tries) {
        // Returns 0 when nothing is waiting, and the loop then sleeps for a millisecond. A
        // thousand tries limit the wait to roughly a second if bytes are lost.
        const size_t got = link.ReadWaiting(buffer, sizeof buffer);
        received.insert(received.end(), buffer, buffer + got);
        if (got == 0)
            poll(nullptr, 0, 1);
    }

    EXPECT_EQ(received, sent);
    EXPECT_EQ(link.ReadWaiting(buffer, sizeof buffer), 0u);
    // An empty read alone must not count as the sender having gone.
    EXPECT_FALSE(link.Gone());
    EXPECT_TRUE(line.EchoedBack().empty());
}

TEST_F(SerialLinkOnPty, NoticesTheSenderHangingUpAndForgetsItOnTheNextOpen)
{
    CSerialLink link;
    ASSERT_TRUE(link.Open("COM1", 115200, "FXI"));
    unsigned char buffer[64];
    EXPECT_EQ(link.ReadWaiting(buffer, sizeof buffer), 0u);
    EXPECT_FALSE(link.Gone());
    line.HangUp();

    // The read returns 0 here just as it did on the quiet line above; only Gone tells the two
    // apart.
    EXPECT_EQ(link.ReadWaiting(buffer, sizeof buffer), 0u);
    EXPECT_TRUE(link.Gone());

    link.Close();
    // The first terminal has been hung up, so COM1 is pointed at a new one. The same link object
    // is reused on purpose: its memory of the hang-up must not survive the new Open.
    PtyPair another;
    portMap.Point("COM1", another.SlavePath());
    ASSERT_TRUE(link.Open("COM1", 115200, "FXI"));
    EXPECT_EQ(link.ReadWaiting(buffer, sizeof buffer), 0u);
    EXPECT_FALSE(link.Gone());
}

TEST_F(SerialLinkOnPty, HoldsThePortAloneUntilClosed)
{
    CSerialLink first;
    CSerialLink second;
    ASSERT_TRUE(first.Open("COM1", 9600, "FXI"));
    EXPECT_TRUE(Exclusive());

    // Expected for root as well, whom the kernel's exclusive mode does not stop; hence no skip
    // here.
    EXPECT_FALSE(second.Open("COM1", 9600, "FXI"));
    EXPECT_FALSE(second.IsOpen());
    // The failed Open must not release the exclusivity the first link holds.
    EXPECT_TRUE(Exclusive());

    first.Close();
    EXPECT_FALSE(Exclusive());
    EXPECT_TRUE(second.Open("COM1", 9600, "FXI"));
}

// Exclusivity another program set is its own, and stays after our Close.
TEST_F(SerialLinkOnPty, LeavesAnotherProgramsExclusivityInPlace)
{
    // Set through the pair's own descriptor before the link opens, so it stands for another
    // program's claim. For anyone but root the open below would then fail, hence the skip.
    ASSERT_EQ(ioctl(line.Slave(), TIOCEXCL), 0);
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can open a port another program holds exclusively";
    CSerialLink link;
    ASSERT_TRUE(link.Open("COM1", 9600, "FXI"));

    link.Close();

    EXPECT_TRUE(Exclusive());
}

// A Close must never close a descriptor that is no longer the link's.
TEST_F(SerialLinkOnPty, CloseTwiceOrWithNothingOpenIsHarmless)
{
    CSerialLink neverOpened;
    CSerialLink link;
    ASSERT_TRUE(link.Open("COM1", 9600, "FXI"));
    link.Close();
    // A new descriptor takes the lowest free number, so the pipe is likely to get the one the link
    // just gave up. If Close kept the old number, the second call would close a pipe end.
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);

    link.Close();
    neverOpened.Close();

    // F_GETFD fails with -1 on a closed descriptor, so this shows that both ends are still open.
    EXPECT_NE(fcntl(pipeEnds[0], F_GETFD), -1);
    EXPECT_NE(fcntl(pipeEnds[1], F_GETFD), -1);
    EXPECT_FALSE(link.IsOpen());
    close(pipeEnds[0]);
    close(pipeEnds[1]);
}

} // namespace
