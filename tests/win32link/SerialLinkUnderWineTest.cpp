#include "SerialLink.h"

#include <gtest/gtest.h>

#include <vector>
#include <windows.h>

namespace {

// The bytes the line's other end sends, by the same rule as its script: more
// than a driver's queue holds, every value of a byte.
constexpr size_t SentCount = 300000;

std::vector<unsigned char> SentBytes()
{
    std::vector<unsigned char> bytes(SentCount);
    for (size_t i = 0; i < SentCount; ++i)
        bytes[i] = static_cast<unsigned char>(i * 131 + (i >> 8));
    return bytes;
}

// Tells the other end one step is done.
void Tell(const CSerialLink& link, char word)
{
    OVERLAPPED write{};
    write.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    DWORD written = 0;
    const bool sent = WriteFile(link.Handle(), &word, 1, nullptr, &write)
        || GetLastError() == ERROR_IO_PENDING;
    EXPECT_TRUE(sent && GetOverlappedResult(link.Handle(), &write, &written, TRUE) && written == 1)
        << GetLastError();
    CloseHandle(write.hEvent);
}

// Sleeps on the link's arrival event between reads, as the window does,
// until `count` bytes came, the line went, or nothing came for so long that
// bytes were lost on the way.
std::vector<unsigned char> Receive(CSerialLink& link, size_t count)
{
    constexpr DWORD LostAfterMs = 20000;
    std::vector<unsigned char> got;
    unsigned char buffer[4096];
    while (got.size() < count && !link.Gone()) {
        const size_t read = link.ReadWaiting(buffer, std::min(sizeof buffer, count - got.size()));
        got.insert(got.end(), buffer, buffer + read);
        if (read == 0 && !link.Gone()
            && WaitForSingleObject(link.Arrival(), LostAfterMs) == WAIT_TIMEOUT)
            break;
    }
    return got;
}

TEST(SerialLinkUnderWine, ReceivesEveryByteThenSeesTheLineGo)
{
    CSerialLink link;
    ASSERT_TRUE(link.Open("COM2", 115200, "FXI")) << link.OpenFailure().error;
    ASSERT_TRUE(link.Settings());
    EXPECT_EQ(link.Settings()->bitsPerSecond, 115200u);
    EXPECT_TRUE(link.Settings()->raw);

    Tell(link, 'R');
    EXPECT_EQ(Receive(link, SentCount), SentBytes());
    EXPECT_FALSE(link.Gone());

    // The other end hangs up once told; a waiter wakes to a line gone.
    Tell(link, 'D');
    EXPECT_TRUE(Receive(link, 1).empty());
    EXPECT_TRUE(link.Gone());
    link.Close();
    EXPECT_FALSE(link.IsOpen());
}

} // namespace
