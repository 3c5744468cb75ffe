#include "FailureClassification.h"
#include "FailureReasons.h"
#include "FakeMachine.h"
#include "FileHolders.h"
#include "HoldingProcess.h"
#include "PtyPair.h"
#include "SerialLink.h"

#include <gtest/gtest.h>

namespace {

// A terminal program that opened the port first shares the line: a reception
// is refused before it changes a setting, while a sender, whose bytes
// reach the line whoever else reads, may share it.
TEST(PortHeldByAReader, IsRefusedToAReceptionAndSharedWithASender)
{
    PtyPair line(ReceiverSide::NewTerminal);
    const termios before = line.ReceiverSettings();
    HoldingProcess terminal(line.SlavePath(), "picocom");
    ASSERT_TRUE(terminal.Holding());

    CSerialLink receiver;
    EXPECT_FALSE(receiver.Open(line.SlavePath(), 9600, "FXI"));
    EXPECT_FALSE(receiver.IsOpen());
    EXPECT_EQ(receiver.OpenFailure().error, EBUSY);
    const termios after = line.ReceiverSettings();
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(cfgetospeed(&after), cfgetospeed(&before));
    const ReceptionFailure failure = ClassifyPortFailure(receiver.OpenFailure());
    EXPECT_EQ(failure.kind, FailureKind::PortBusy);
    EXPECT_EQ(FailureReason(failure),
              line.SlavePath() + " est occupe par un autre programme : picocom (pid "
                  + std::to_string(terminal.Pid()) + ").");

    CSerialLink sender;
    EXPECT_TRUE(sender.Open(line.SlavePath(), 9600, "FXI", PortUse::Send));
}

// Every program with a pseudo-terminal of its own (a terminal window, sshd)
// has /dev/ptmx open, yet none of them holds the new one that opening
// /dev/ptmx makes.
TEST(PortHeldByAReader, IsNeverAProgramWithAPseudoTerminalOfItsOwn)
{
    HoldingProcess terminal("/dev/ptmx", "xterm");
    ASSERT_TRUE(terminal.Holding());
    EXPECT_TRUE(OtherHolders("/dev/ptmx").empty());
    const ReceptionFailure failure =
        ClassifyPortFailure({.route = RouteOf("/dev/ptmx"), .step = PortOpenStep::Opening, .error = EBUSY});
    EXPECT_TRUE(failure.holders.empty());
    EXPECT_EQ(FailureReason(failure), "/dev/ptmx est occupe par un autre programme.");

    CSerialLink receiver;
    EXPECT_TRUE(receiver.Open("/dev/ptmx", 9600, "FXI")) << receiver.OpenFailure().error;
}

struct ReasonCase {
    const char* name;
    std::string port;
    uint32_t speed;
    FailureKind kind;
    std::string reason;
};

// Failures the reception tests cannot bring about through the window's
// settings: a speed no port offers, and a built-in port name the kernel made
// with no UART behind it.
TEST(PortFailureReason, NamesSettingsAndMissingUarts)
{
    PtyPair line;
    FakeMachine machine;
    machine.AddBuiltInPort("ttyS1", 0, "/dev/null");
    const ReasonCase cases[] = {
        {"a speed no port offers", line.SlavePath(), 12345, FailureKind::PortSettingsRefused,
         line.SlavePath() + " refuse les reglages de la ligne (vitesse, controle RTS)."},
        {"a built-in port without a UART", machine.DevPath("ttyS1"), 9600, FailureKind::PortWithoutUart,
         machine.DevPath("ttyS1") + " n'a aucun port serie derriere lui."},
    };
    for (const ReasonCase& c : cases) {
        SCOPED_TRACE(c.name);
        CSerialLink link;
        EXPECT_FALSE(link.Open(c.port, c.speed, "FXI"));
        const ReceptionFailure failure = ClassifyPortFailure(link.OpenFailure(), machine.System());
        EXPECT_EQ(failure.kind, c.kind);
        EXPECT_EQ(FailureReason(failure), c.reason);
    }
}

} // namespace
