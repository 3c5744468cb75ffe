// A program that opens the port while a reception runs takes bytes from it:
// the reception notices it within a second of passing by, ends as a
// failure that names the program, and keeps what it wrote.
#include "FailureReasons.h"
#include "HoldingProcess.h"
#include "ReceptionFixture.h"
#include "TestBytes.h"

#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace {

using Bytes = std::vector<unsigned char>;

struct ArrivalCase {
    const char* name;
    // Data bytes the sender sends before falling silent; the reader comes
    // once they are all in the file.
    size_t sentFirst;
    friend void PrintTo(const ArrivalCase& c, std::ostream* out) { *out << c.name; }
};

const ArrivalCase Arrivals[] = {
    {"WhileWaitingForTheSender", 0},
    {"BetweenTwoRunsOfData", 1500},
};

class SecondReader : public ReceptionFixture, public ::testing::WithParamInterface<ArrivalCase> {};

TEST_P(SecondReader, EndsTheReceptionNamingItAndKeepsWhatWasWritten)
{
    const size_t sentFirst = GetParam().sentFirst;
    host.settings.variant = ProtocolVariant::Tavinel17;
    host.settings.byteCount = 4096;
    // Silence is the point here: the user does not stop.
    host.silentWaitsBeforeStop = 1000;
    const Bytes data = PatternBytes(4096);
    SendingPlan plan;
    plan.bytes = Bytes{0x00};
    plan.bytes.insert(plan.bytes.end(), data.begin(), data.end());
    plan.stopAfter = sentFirst == 0 ? 0 : 1 + sentFirst;
    std::optional<HoldingProcess> reader;

    Receive(plan, [&](RecordingHost& h) {
        const bool waiting = sentFirst == 0 ? IsWaitingForSender(h.status) : h.written.size() == sentFirst;
        // Root's programs slip past the port's exclusivity, as this one does.
        if (!reader && waiting)
            reader.emplace(line.SlavePath(), "cat");
    });
    if (reader && !reader->Holding())
        GTEST_SKIP() << "needs root, whose programs may open a port held exclusively";

    ASSERT_TRUE(reader);
    ASSERT_TRUE(host.result);
    EXPECT_FALSE(host.stoppedOnSilence);
    EXPECT_EQ(host.result->ending, ReceptionEnding::ReadFailed);
    ASSERT_TRUE(host.result->failure);
    EXPECT_EQ(host.result->failure->kind, FailureKind::LineShared);
    EXPECT_EQ(host.status, "Erreur de reception");
    EXPECT_EQ(FailureReason(*host.result->failure),
              "COM2 (" + line.SlavePath() + ") a ete ouvert par un autre programme pendant la reception : cat (pid "
                  + std::to_string(reader->Pid()) + ") ; fermez-le puis recommencez, le fichier peut manquer d'octets.");
    EXPECT_EQ(host.result->bytesWritten, sentFirst);
    EXPECT_EQ(Received(), Bytes(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(sentFirst)));
    EXPECT_FALSE(host.link.IsOpen());
}

INSTANTIATE_TEST_SUITE_P(Arrivals, SecondReader, ::testing::ValuesIn(Arrivals),
                         [](const ::testing::TestParamInfo<ArrivalCase>& info) { return info.param.name; });

// A reader that opens the port and closes it again before the next look
// has gone when /proc is walked, and may still have taken bytes: however
// many bytes then arrive, the reception does not end complete.
using ReaderComeAndGone = ReceptionFixture;

TEST_F(ReaderComeAndGone, StillEndsTheReceptionHoweverManyBytesArrive)
{
    host.settings.variant = ProtocolVariant::Tavinel17;
    host.settings.byteCount = 4096;
    const Bytes data = PatternBytes(4096);
    SendingPlan plan;
    plan.bytes = Bytes{0x00};
    plan.bytes.insert(plan.bytes.end(), data.begin(), data.end());
    bool opened = false;
    bool refused = false;

    Receive(plan, [&](RecordingHost& h) {
        if (opened || refused || h.written.size() < 1024)
            return;
        // Root's opens slip past the port's exclusivity, as this one does.
        const int reader = open(line.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        refused = reader < 0;
        opened = !refused;
        if (opened)
            close(reader);
    });
    if (refused)
        GTEST_SKIP() << "needs root, whose programs may open a port held exclusively";

    ASSERT_TRUE(opened);
    ASSERT_TRUE(host.result);
    EXPECT_EQ(host.result->ending, ReceptionEnding::ReadFailed);
    ASSERT_TRUE(host.result->failure);
    EXPECT_EQ(host.result->failure->kind, FailureKind::LineShared);
    EXPECT_TRUE(host.result->failure->holders.empty());
    EXPECT_EQ(host.status, "Erreur de reception");
    EXPECT_EQ(FailureReason(*host.result->failure),
              "COM2 (" + line.SlavePath()
                  + ") : un autre programme a ouvert le port pendant la reception et a pu prendre des octets.");
    const Bytes kept = Received();
    EXPECT_GE(kept.size(), 1024u);
    EXPECT_EQ(kept, Bytes(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(kept.size())));
}

} // namespace
