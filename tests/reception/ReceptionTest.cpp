#include "PtyPair.h"
#include "RecordingHost.h"
#include "RunReception.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

class ReceptionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        portMap.Point("COM2", line.SlavePath());
        host.pathText = folder.Path("received.bin");
    }

    std::vector<unsigned char> Framed18(const std::vector<unsigned char>& data)
    {
        const uint32_t n = static_cast<uint32_t>(data.size());
        std::vector<unsigned char> bytes{0xA5, static_cast<unsigned char>(n),
                                         static_cast<unsigned char>(n >> 8),
                                         static_cast<unsigned char>(n >> 16),
                                         static_cast<unsigned char>(n >> 24)};
        bytes.insert(bytes.end(), data.begin(), data.end());
        return bytes;
    }

    PtyPair line;
    TempPortMap portMap;
    TempFolder folder;
    RecordingHost host;
};

TEST_F(ReceptionTest, Release18ReceivesExactlyTheCountedBytes)
{
    const std::vector<unsigned char> data = PatternBytes(10000);
    std::thread sender([&] { line.Send(Framed18(data)); line.Send({1, 2, 3}); });
    RunReception(host);
    sender.join();

    EXPECT_EQ(ReadWholeFile(host.pathText), data);
    EXPECT_EQ(host.status, "Termine");
    EXPECT_EQ(host.resets, 1);
    EXPECT_EQ(line.UnreadAtReceiver(), (std::vector<unsigned char>{1, 2, 3}));
    EXPECT_TRUE(line.EchoedBack().empty());
}

} // namespace
