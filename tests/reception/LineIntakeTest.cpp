#include "TestFramer.h"
#include "LineIntake.h"
#include "LineSender.h"
#include "PtyPair.h"
#include "TestBytes.h"
#include "SerialLink.h"

#include <gtest/gtest.h>
#include <poll.h>

namespace {

using Bytes = std::vector<unsigned char>;

Bytes Concatenated(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The receiver's end of a pseudo-terminal, opened as a reception opens it.
class IntakeRig {
public:
    IntakeRig() { EXPECT_TRUE(link.Open(line.SlavePath(), 115200, "SB 87")); }

    // Takes until `intake` holds `count` bytes, or nothing more comes for a
    // second; bytes cross a pseudo-terminal a moment after they are written.
    void TakeUntilHeld(LineIntake& intake, size_t count)
    {
        while (intake.Wanted() && intake.Held().size() < count) {
            if (intake.Take() > 0)
                continue;
            pollfd port{link.Handle(), POLLIN, 0};
            if (poll(&port, 1, 1000) <= 0)
                break;
        }
    }

    PtyPair line;
    CSerialLink link;
};

struct TransferCase {
    const char* name;
    ProtocolVariant variant;
    uint32_t givenCount;
    // The transfer as the sender frames it; anything after it must stay on
    // the line.
    Bytes transfer;
    Bytes data;
    friend void PrintTo(const TransferCase& c, std::ostream* out) { *out << c.name; }
};

const Bytes Data = PatternBytes(3000);

const TransferCase Transfers[] = {
    {"Release18", ProtocolVariant::Tavinel18, 0, Framed18(Data), Data},
    {"Release18CountZero", ProtocolVariant::Tavinel18, 0, Framed18(Bytes{}), {}},
    // The count the window holds does not matter when the sender gives one.
    {"Release18IgnoresTheGivenCount", ProtocolVariant::Tavinel18, 100, Framed18(Data), Data},
    {"Release17", ProtocolVariant::Tavinel17, 3000, Concatenated({{0x00}, Data}), Data},
    {"Release16", ProtocolVariant::Tavinel16, 3000, Concatenated({{0x00, 0x01}, Data}), Data},
    {"Release17CountZero", ProtocolVariant::Tavinel17, 0, {0x00}, {}},
};

class WholeTransfer : public ::testing::TestWithParam<TransferCase>, protected IntakeRig {};

TEST_P(WholeTransfer, IsTakenAndNothingAfterIt)
{
    const TransferCase& c = GetParam();
    const Bytes after(40, 0xEE);
    line.Send(Concatenated({c.transfer, after}));
    LineIntake intake(link, FramingOf(c.variant), c.givenCount);

    TakeUntilHeld(intake, c.transfer.size());

    EXPECT_FALSE(intake.Wanted());
    EXPECT_FALSE(intake.Gone());
    EXPECT_EQ(Bytes(intake.Held().begin(), intake.Held().end()), c.transfer);
    EXPECT_EQ(Bytes(intake.HeldData().begin(), intake.HeldData().end()), c.data);
    EXPECT_EQ(line.UnreadAtReceiver(after.size()), after);
}

INSTANTIATE_TEST_SUITE_P(Releases, WholeTransfer, ::testing::ValuesIn(Transfers),
                         [](const auto& info) { return std::string(info.param.name); });

class Intake : public ::testing::Test, protected IntakeRig {};

// The count's bytes come one at a time, and the reception uses some before
// the count is complete: the intake still learns the count.
TEST_F(Intake, LearnsTheCountFromBytesArrivingAlone)
{
    const Bytes transfer = Framed18(Data);
    LineIntake intake(link, FramingOf(ProtocolVariant::Tavinel18), 0);
    for (size_t sent = 0; sent < 5; ++sent) {
        line.Send({transfer[sent]});
        TakeUntilHeld(intake, 1);
        intake.Use(1);
    }
    line.Send(Bytes(transfer.begin() + 5, transfer.end()));

    TakeUntilHeld(intake, Data.size());

    EXPECT_EQ(Bytes(intake.Held().begin(), intake.Held().end()), Data);
    EXPECT_FALSE(intake.Wanted());
}

TEST_F(Intake, HeldDataLeavesOutTheFramingStillHeld)
{
    LineIntake intake(link, FramingOf(ProtocolVariant::Tavinel16), 3000);
    line.Send(Concatenated({{0x00, 0x01}, Data}));
    TakeUntilHeld(intake, 2 + Data.size());

    intake.Use(1);
    EXPECT_EQ(intake.Held().size(), 1 + Data.size());
    EXPECT_EQ(Bytes(intake.HeldData().begin(), intake.HeldData().end()), Data);
    intake.Use(1001);
    EXPECT_EQ(Bytes(intake.HeldData().begin(), intake.HeldData().end()), Bytes(Data.begin() + 1000, Data.end()));
}

TEST_F(Intake, KeepsWhatCameBeforeTheLineWentAway)
{
    LineIntake intake(link, FramingOf(ProtocolVariant::Tavinel17), 3000);
    const Bytes sent = Concatenated({{0x00}, Bytes(Data.begin(), Data.begin() + 700)});
    line.Send(sent);
    TakeUntilHeld(intake, sent.size());
    line.HangUp();

    TakeUntilHeld(intake, sent.size() + 1);

    EXPECT_TRUE(intake.Gone());
    EXPECT_FALSE(intake.Wanted());
    EXPECT_EQ(Bytes(intake.Held().begin(), intake.Held().end()), sent);
}

TEST_F(Intake, TakesNothingOnceClosed)
{
    LineIntake intake(link, FramingOf(ProtocolVariant::Tavinel17), 3000);
    const Bytes sent{0x00, 1, 2, 3};
    line.Send(sent);
    intake.Close();

    EXPECT_FALSE(intake.Wanted());
    EXPECT_EQ(intake.Take(), 0u);
    EXPECT_EQ(line.UnreadAtReceiver(sent.size()), sent);
}

// A flooding line does not hold one Take for ever, and what was used makes
// room for what comes next.
TEST_F(Intake, TakesALargeTransferInBoundedSteps)
{
    const Bytes data = PatternBytes(4 << 20);
    LineSender sender(line);
    sender.Start(Framed18(data));
    LineIntake intake(link, FramingOf(ProtocolVariant::Tavinel18), 0);
    Bytes received;
    size_t largestTake = 0;
    while (intake.Wanted() || !intake.Held().empty()) {
        const size_t got = intake.Take();
        largestTake = std::max(largestTake, got);
        const auto held = intake.HeldData();
        received.insert(received.end(), held.begin(), held.end());
        intake.Use(intake.Held().size());
        if (got == 0) {
            pollfd port{link.Handle(), POLLIN, 0};
            ASSERT_GT(poll(&port, 1, 5000), 0);
        }
    }
    EXPECT_TRUE(received == data);
    EXPECT_LE(largestTake, 256u * 1024);
}

struct BoundCase {
    const char* name;
    size_t bound;
    friend void PrintTo(const BoundCase& c, std::ostream* out) { *out << c.name; }
};

const BoundCase Bounds[] = {
    {"Small", 5000},
    {"WhileTheReceptionGoesOn", LineIntake::FlowBound},
    {"WhileTheReceptionIsHeldUp", LineIntake::HeldBound},
};

class Bound : public ::testing::TestWithParam<BoundCase>, protected IntakeRig {};

// A sender with more than the bound to send: the intake fills to the bound
// exactly, leaves the rest on the line, and once the reception uses what it
// holds takes the rest, every byte in order.
TEST_P(Bound, HoldsNoMoreThanItAndLosesNothing)
{
    const size_t bound = GetParam().bound;
    const Bytes data = PatternBytes(bound + 256 * 1024);
    LineSender sender(line);
    sender.Start(Framed18(data));
    LineIntake intake(link, FramingOf(ProtocolVariant::Tavinel18), 0);

    while (intake.Held().size() < bound) {
        if (intake.Take(bound) == 0) {
            pollfd port{link.Handle(), POLLIN, 0};
            ASSERT_GT(poll(&port, 1, 5000), 0);
        }
    }
    EXPECT_EQ(intake.Held().size(), bound);
    EXPECT_EQ(intake.Take(bound), 0u);
    EXPECT_EQ(intake.Held().size(), bound);
    pollfd port{link.Handle(), POLLIN, 0};
    EXPECT_EQ(poll(&port, 1, 5000), 1) << "the bytes past the bound wait on the line";

    Bytes received;
    while (intake.Wanted() || !intake.Held().empty()) {
        const auto held = intake.HeldData();
        received.insert(received.end(), held.begin(), held.end());
        intake.Use(intake.Held().size());
        if (intake.Take(bound) == 0 && intake.Wanted()) {
            pollfd more{link.Handle(), POLLIN, 0};
            ASSERT_GT(poll(&more, 1, 5000), 0);
        }
        ASSERT_LE(intake.Held().size(), bound);
    }
    EXPECT_TRUE(received == data);
}

INSTANTIATE_TEST_SUITE_P(Intake, Bound, ::testing::ValuesIn(Bounds),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
