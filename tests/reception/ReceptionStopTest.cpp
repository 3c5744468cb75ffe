/*
 * Cuts receptions short, by the user's Stop or by the sender hanging up, and checks that what had
 * arrived stays in the file. Each case pairs the bytes to send with a condition on the host, which
 * the callback passed to Receive tests as the host drains its messages. Once it holds, the
 * callback clears running or hangs up the line. Bytes may have been read beyond that moment, so a
 * case sets only a lower bound on the size, and the content is compared as a prefix of Data.
 */
#include "ReceptionFixture.h"
#include "TestBytes.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Must stay above the two tables, which copy from it while they are being initialised, in the
// order of definition.
const Bytes Data = PatternBytes(8192);

struct StopCase {
    const char* name;
    ProtocolVariant variant;
    int32_t windowCount;
    // Sent once the reception waits for the sender.
    Bytes sent;
    // Plays the user: true at the drain in which Stop is handled.
    std::function<bool(const RecordingHost&, uintmax_t written)> pressesStop;
    // Every byte before the step where Stop is handled; bytes already read
    // past it are kept too.
    size_t writtenAtLeast;
    friend void PrintTo(const StopCase& c, std::ostream* out) { *out << c.name; }
};

bool IsWaitDrain(const RecordingHost& h)
{
    // A drain that does not come right after a status text, so a condition using it is not met by
    // the drain that merely shows the new status.
    return !h.DrainFollowsStatus();
}

// A bound is one less than the step's count: at the 3072 step, 3071 bytes precede the one that
// reached it.
const StopCase Stops[] = {
    {"WhileWaitingForTheSender", ProtocolVariant::Tavinel17, 5000, {},
     [](const RecordingHost& h, uintmax_t) { return IsWaitingForSender(h.status); }, 0},
    {"WhileWaitingForTheCount", ProtocolVariant::Tavinel18, 0, {0xA5, 0x10, 0x27},
     [](const RecordingHost& h, uintmax_t) {
         return h.status == "Reception de la taille du fichier..." && IsWaitDrain(h);
     },
     0},
    // While bytes keep coming, the step's drain is where Stop is handled; it
    // ends the reception before any further byte is read.
    {"DuringTheDataAtTheNextStep", ProtocolVariant::Tavinel17, 8192, Joined({0x00}, Data),
     [](const RecordingHost& h, uintmax_t) { return h.status == ProgressStatus(3072, 8192); },
     3071},
    {"WhenTheLineFallsIdle", ProtocolVariant::Tavinel17, 8192, Joined({0x00}, Bytes(Data.begin(), Data.begin() + 1500)),
     [](const RecordingHost& h, uintmax_t written) { return IsWaitDrain(h) && written == 1500; },
     1500},
};

class Stop : public ReceptionFixture, public ::testing::WithParamInterface<StopCase> {};

TEST_P(Stop, EndsAsFinishedKeepingWhatArrived)
{
    const StopCase& c = GetParam();
    host.settings.variant = c.variant;
    host.settings.byteCount = c.windowCount;
    // Older content that the reception must clear: any of it left over would fail the prefix
    // check, even when nothing is received.
    WriteWholeFile(host.settings.destinationPath, Bytes(300, 'x'));

    Receive(c.sent, [&](RecordingHost& h) {
        if (c.pressesStop(h, ReceivedSize()))
            h.running = false;
    });

    EXPECT_EQ(host.status, "Termine");
    EXPECT_EQ(host.resets, 1);
    // Once stopped, the host must not be asked to wait for input again.
    EXPECT_EQ(host.waitsWhileStopped, 0);
    EXPECT_FALSE(host.stoppedOnSilence);
    EXPECT_TRUE(std::filesystem::exists(host.settings.destinationPath));
    const Bytes written = Received();
    EXPECT_GE(written.size(), c.writtenAtLeast);
    EXPECT_TRUE(IsPrefixOf(written, Data));
}

INSTANTIATE_TEST_SUITE_P(Moments, Stop, ::testing::ValuesIn(Stops),
                         [](const auto& info) { return std::string(info.param.name); });

struct HangUpCase {
    const char* name;
    Bytes sent;
    // True at the drain during which the sender hangs up.
    std::function<bool(const RecordingHost&)> hangsUp;
    size_t writtenAtLeast;
    friend void PrintTo(const HangUpCase& c, std::ostream* out) { *out << c.name; }
};

const HangUpCase HangUps[] = {
    {"WhileWaitingForTheSender", {}, [](const RecordingHost& h) { return IsWaitingForSender(h.status); },
     0},
    {"MidData", Joined({0x00}, Bytes(Data.begin(), Data.begin() + 5000)),
     [](const RecordingHost& h) { return h.status == ProgressStatus(2048, 8192); }, 2047},
};

class SenderHangsUp : public ReceptionFixture, public ::testing::WithParamInterface<HangUpCase> {};

TEST_P(SenderHangsUp, EndsAsAReadErrorKeepingWhatArrived)
{
    const HangUpCase& c = GetParam();
    host.settings.variant = ProtocolVariant::Tavinel17;
    host.settings.byteCount = 8192;

    Receive(c.sent, [&](RecordingHost& h) {
        // The condition can hold at several drains, but the line is hung up once.
        if (!line.HungUp() && c.hangsUp(h)) {
            // Lets the sender finish first, so that hanging up does not cut its writing short.
            sender.WaitUntilSent();
            line.HangUp();
        }
    });

    EXPECT_EQ(host.status, "Erreur de reception");
    EXPECT_EQ(host.resets, 1);
    EXPECT_FALSE(host.stoppedOnSilence);
    const Bytes written = Received();
    EXPECT_GE(written.size(), c.writtenAtLeast);
    // At most 5000 of the 8192 bytes are sent, so a full file would be wrong.
    EXPECT_LT(written.size(), Data.size());
    EXPECT_TRUE(IsPrefixOf(written, Data));
}

INSTANTIATE_TEST_SUITE_P(Moments, SenderHangsUp, ::testing::ValuesIn(HangUps),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
