/*
 * Joins the sending code to the real reception through a pseudo-terminal and checks that the file
 * comes out unchanged at the other end. The sender runs in a thread of its own while the reception
 * runs in the test's thread, since each waits for the other. A second test closes the receiving
 * end before the transfer starts and expects the sender to notice.
 */
#include "Pacer.h"
#include "PtyPair.h"
#include "TempFolder.h"
#include "TestBytes.h"
#include "RecordingHost.h"
#include "RunReception.h"
#include "SendingLine.h"
#include "SourceFile.h"
#include "SendTransfer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

namespace {

// Far beyond any line, so the tests run at the speed of the pseudo-terminal.
constexpr uint64_t Unpaced = 1000000000;

struct ReleaseCase {
    const char* name;
    ProtocolVariant release;
    // Length of the file sent; the receiver is given the same number as its byte count.
    size_t size;
};

// The simulator's sending code on one side of a pseudo-terminal, the real
// reception on the other, opening COM2 as the window would.
TEST(SendTransfer, EveryReleaseArrivesWholeAtTheReceiver)
{
    const ReleaseCase cases[] = {
        {"1.8, past several progress steps", ProtocolVariant::Tavinel18, 10000},
        {"1.8, empty file", ProtocolVariant::Tavinel18, 0},
        {"1.7", ProtocolVariant::Tavinel17, 3000},
        {"1.6, exactly one progress step", ProtocolVariant::Tavinel16, 1024},
    };
    for (const ReleaseCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempPortMap portMap;
        TempFolder folder;
        const std::vector<unsigned char> data = PatternBytes(c.size, static_cast<unsigned>(c.size));
        WriteWholeFile(folder.Path("sent.bin"), data);
        SourceFile file;
        ASSERT_TRUE(file.Open(folder.Path("sent.bin")));
        StopSignals signals;
        SendingLine line(signals);
        ASSERT_TRUE(line.OpenVirtual());
        // The entry has to be in place before the reception starts, as that is how COM2 leads to
        // this line.
        portMap.Point("COM2", line.SlavePath());

        TransferResult sent;
        // Starts as Failed, so a thread that returns early, with no receiver seen, cannot pass the
        // last check.
        SendingLine::Outcome closed = SendingLine::Outcome::Failed;
        std::thread sender([&] {
            Pacer pacer(Unpaced);
            if (line.WaitForReceiver() != SendingLine::Outcome::Done)
                return;
            sent = SendTransfer(line, c.release, file, pacer, [](uint64_t) {});
            closed = line.WaitForReceiverToClose();
        });
        RecordingHost host;
        host.settings.variant = c.release;
        host.settings.byteCount = static_cast<int32_t>(c.size);
        host.settings.destinationPath = folder.Path("received.bin");
        RunReception(host, host.settings);
        // The thread writes sent and closed without a lock; they may be read only after the join.
        sender.join();

        EXPECT_EQ(host.status, "Termine");
        EXPECT_EQ(ReadWholeFile(host.settings.destinationPath), data);
        EXPECT_EQ(sent.outcome, SendingLine::Outcome::Done);
        EXPECT_EQ(sent.sent, sent.total);
        EXPECT_EQ(closed, SendingLine::Outcome::Done);
    }
}

TEST(SendTransfer, NoticesAReceiverThatHasGone)
{
    TempFolder folder;
    WriteWholeFile(folder.Path("sent.bin"), PatternBytes(3000));
    SourceFile file;
    ASSERT_TRUE(file.Open(folder.Path("sent.bin")));
    StopSignals signals;
    SendingLine line(signals);
    ASSERT_TRUE(line.OpenVirtual());

    // O_NOCTTY keeps the pseudo-terminal from becoming the controlling terminal of the test
    // process.
    const int receiver = open(line.SlavePath().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(receiver, 0);
    ASSERT_EQ(line.WaitForReceiver(), SendingLine::Outcome::Done);
    // Closed only after WaitForReceiver has seen it: the case is a receiver that came and went,
    // not one that never came.
    close(receiver);

    Pacer pacer(Unpaced);
    const TransferResult result = SendTransfer(line, ProtocolVariant::Tavinel17, file, pacer, [](uint64_t) {});
    EXPECT_EQ(result.outcome, SendingLine::Outcome::ReceiverLeft);
    EXPECT_EQ(result.sent, 0u);
}

} // namespace
