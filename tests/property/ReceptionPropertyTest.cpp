// Receptions over a pseudo-terminal with random counts, random arrival,
// random Stop points and random hang-ups, in every release. Whatever
// happens, the file is a prefix of the data, the reception ends through one
// reset with the status its ending shows, and nothing goes back to the sender.
#include "PropertySeeds.h"
#include "ReceptionRig.h"
#include "ReceptionTexts.h"
#include "Transfer.h"
#include "TestBytes.h"
#include "PtyPair.h"

#include <gtest/gtest.h>

namespace {

constexpr int Seeds = 120;
constexpr uint64_t LatestStopDrain = 12;

enum class Ending { Complete, Stop, HangUp };

struct Scenario {
    Transfer transfer;
    Ending ending = Ending::Complete;
    // Bytes the sender writes before it stalls (Stop) or hangs up (HangUp).
    size_t sendsFirst = 0;
    // The drain at which the user presses Stop.
    uint64_t stopAtDrain = 0;
    int32_t windowCount = 0;
    std::vector<size_t> pauses;

    std::string Describe() const
    {
        const std::string sends = std::to_string(sendsFirst) + " of "
            + std::to_string(transfer.Line().size()) + " bytes";
        switch (ending) {
        case Ending::Complete: return transfer.Describe() + ", sent whole";
        case Ending::Stop:
            return transfer.Describe() + ", " + sends + " sent, Stop at drain "
                + std::to_string(stopAtDrain);
        case Ending::HangUp: return transfer.Describe() + ", hang-up after " + sends;
        }
        return {};
    }
};

Scenario DrawScenario(uint32_t seed)
{
    Draw draw(seed);
    Scenario scenario;
    const auto variant = static_cast<ProtocolVariant>(draw.Between(0, 2));
    scenario.transfer = DrawTransfer(draw, variant, DrawCount(draw));
    // Release 1.8 takes its count from the line, whatever the window holds.
    scenario.windowCount = variant == ProtocolVariant::Tavinel18 ? static_cast<int32_t>(draw.Between(0, 1048576))
                                        : static_cast<int32_t>(scenario.transfer.count);
    const size_t lineSize = scenario.transfer.Line().size();
    scenario.ending = static_cast<Ending>(draw.Between(0, 2));
    scenario.sendsFirst = scenario.ending == Ending::Complete ? lineSize : draw.Between(0, lineSize);
    scenario.stopAtDrain = draw.Between(1, LatestStopDrain);
    scenario.pauses = DrawPauses(draw, scenario.transfer);
    return scenario;
}

// One reception of a scenario, in a fresh rig: a new line (a new terminal,
// as a port is before the program sets it up), a new folder, a recording
// window.
class ReceptionRun {
public:
    explicit ReceptionRun(const Scenario& scenario) : scenario(scenario)
    {
        host.settings.variant = scenario.transfer.variant;
        host.settings.byteCount = scenario.windowCount;
    }

    void Receive(uint32_t seed)
    {
        SendingPlan plan;
        plan.bytes = scenario.transfer.Line();
        plan.stopAfter = scenario.sendsFirst;
        plan.hangUp = scenario.ending == Ending::HangUp;
        plan.pauseAt = scenario.pauses;
        plan.seed = seed;
        uint64_t drains = 0;
        rig.Receive(std::move(plan), [&](RecordingHost& h) {
            if (scenario.ending == Ending::Stop && ++drains == scenario.stopAtDrain)
                h.running = false;
        });
        if (scenario.ending == Ending::Stop)
            sender.GiveUp();
        else
            sender.WaitUntilSent();
        file = rig.Received();
    }

    void ExpectTheFileIsAPrefixOfTheData() const
    {
        EXPECT_LE(file.size(), scenario.transfer.count);
        EXPECT_TRUE(IsPrefixOf(file, scenario.transfer.data)) << "the file is not what was sent";
        if (scenario.ending == Ending::Complete) {
            EXPECT_TRUE(Completed()) << "a transfer sent whole was not received whole";
        }
    }

    void ExpectOneResetThenTheEndingsStatus() const
    {
        EXPECT_EQ(host.resets, 1);
        EXPECT_FALSE(host.stoppedOnSilence) << "the reception hung";
        const auto reset = std::find(host.events.begin(), host.events.end(), "reset");
        ASSERT_NE(reset, host.events.end());
        EXPECT_NE(std::find(reset, host.events.end(), "status:" + host.status), host.events.end())
            << "the last status was shown before the reset";
        ASSERT_TRUE(host.result);
        const std::vector<ReceptionEnding> allowed = AllowedEndings();
        EXPECT_NE(std::find(allowed.begin(), allowed.end(), host.result->ending), allowed.end())
            << "ended as " << static_cast<int>(host.result->ending);
        EXPECT_EQ(host.result->bytesWritten, file.size());
    }

    // A Stop may come after bytes were taken off the line but before their
    // steps were shown; those bytes still go to the file, so the steps shown
    // are then the first of those the file's bytes would have brought.
    void ExpectTheProgressStepsOfWhatArrived() const
    {
        std::vector<std::string> steps;
        for (const std::string& status : host.Statuses())
            if (status.rfind("Reception: ", 0) == 0)
                steps.push_back(status);
        std::vector<std::string> expected = ExpectedSteps(file.size(), scenario.transfer.count);
        if (scenario.ending == Ending::Stop && steps.size() < expected.size())
            expected.resize(steps.size());
        EXPECT_EQ(steps, expected);
    }

    // Nothing goes back to the sender. A complete reception takes the
    // framing and the data from the line and leaves what follows; any
    // reception leaves the bytes that follow what it took, in order.
    void ExpectTheRestLeftOnTheLineAndNothingSentBack()
    {
        EXPECT_TRUE(line.EchoedBack().empty()) << "bytes went back to the sender";
        if (scenario.ending == Ending::HangUp)
            return;
        const std::vector<unsigned char> lineBytes = scenario.transfer.Line();
        const size_t sent = sender.Sent();
        const size_t kept = scenario.transfer.framing.size() + file.size();
        const std::vector<unsigned char> unread = line.UnreadAtReceiver(sent - std::min(kept, sent));
        ASSERT_LE(unread.size(), sent);
        const size_t taken = sent - unread.size();
        if (Completed()) {
            EXPECT_EQ(taken, kept) << "bytes after the data were taken from the line";
        } else if (!file.empty()) {
            EXPECT_GE(taken, kept) << "the file holds bytes never taken from the line";
        }
        EXPECT_TRUE(std::equal(unread.begin(), unread.end(), lineBytes.begin() + taken))
            << "the bytes left on the line are not the ones that followed";
    }

private:
    // The data stage began (its status shows only once the framing was read)
    // and every data byte is in the file.
    bool Completed() const
    {
        const std::vector<std::string> ranges = host.EventsOf("range:");
        const bool dataStageReached = ranges.size() == 2;
        return dataStageReached && file.size() == scenario.transfer.count;
    }

    // A stop ends as stopped, a hang-up as a read error, unless every data
    // byte had arrived first. Bytes written just before a hang-up may be
    // dropped by the line, so a hang-up may end as an error whatever was sent.
    // A Stop seen at the last progress step, once every byte is written,
    // ends the reception as stopped with the whole file.
    std::vector<ReceptionEnding> AllowedEndings() const
    {
        if (Completed())
            return {ReceptionEnding::Complete, ReceptionEnding::Stopped};
        if (scenario.ending == Ending::HangUp)
            return {ReceptionEnding::ReadFailed};
        return {ReceptionEnding::Stopped};
    }

    const Scenario& scenario;
    ReceptionRig rig;
    RecordingHost& host = rig.host;
    LineSender& sender = rig.sender;
    PtyPair& line = rig.line;
    std::vector<unsigned char> file;
};

TEST(ReceptionProperty, FileIsAPrefixOfTheDataWhateverTheArrivalStopOrHangUp)
{
    for (uint32_t seed : PropertySeeds(Seeds)) {
        const Scenario scenario = DrawScenario(seed);
        SCOPED_TRACE(SeedTrace(seed) + ": " + scenario.Describe());
        ReceptionRun run(scenario);
        run.Receive(seed);
        run.ExpectTheFileIsAPrefixOfTheData();
        run.ExpectOneResetThenTheEndingsStatus();
        run.ExpectTheProgressStepsOfWhatArrived();
        run.ExpectTheRestLeftOnTheLineAndNothingSentBack();
    }
}

} // namespace
