/*
 * Checks the sender's framing and size rules against expected results for three releases. The
 * first test compares each computed header and transfer length with what the tests' own framer
 * builds for the same release and count. The second runs a table of sizes through CheckFileSize.
 */
#include "SenderFraming.h"
#include "TestFramer.h"

#include <gtest/gtest.h>

namespace {

// The simulator frames as the tests' own framer does, with its leading 0x55.
TEST(FramingHeader, IsEachReleasesFraming)
{
    const std::vector<unsigned char> leading{0x55, 0x55};
    for (const ProtocolVariant release :
         {ProtocolVariant::Tavinel18, ProtocolVariant::Tavinel17, ProtocolVariant::Tavinel16}) {
        // 0 and 0xFFFFFFFF are the two ends of what a uint32_t count can hold.
        for (const uint32_t count : {0u, 3000u, 0xFFFFFFFFu}) {
            SCOPED_TRACE(std::string(FramingOf(release).number) + ", count " + std::to_string(count));
            EXPECT_EQ(FramingHeader(release, count), TestFraming(release, count, leading));
            EXPECT_EQ(TransferLength(release, count), TestFraming(release, count).size() + count);
        }
    }
}

struct SizeCase {
    const char* name;
    ProtocolVariant release;
    // 64 bits wide, so that a case can hold 0x100000000, one more than a 32-bit count reaches.
    uint64_t size;
    bool allowLarge;
    SizeVerdict verdict;
};

TEST(CheckFileSize, BoundsEachReleaseByWhatTheReceiverCanCount)
{
    // 1048576 is 1024 * 1024. Allowing large files lifts that limit for 1.6, but 0x100000000 stays
    // refused for 1.7 even when allowed.
    const SizeCase cases[] = {
        {"1.7 at the dialog's limit", ProtocolVariant::Tavinel17, 1048576, false, SizeVerdict::Fits},
        {"1.7 one byte over", ProtocolVariant::Tavinel17, 1048577, false, SizeVerdict::OverDialogLimit},
        {"1.6 one byte over", ProtocolVariant::Tavinel16, 1048577, false, SizeVerdict::OverDialogLimit},
        {"1.6 over, allowed", ProtocolVariant::Tavinel16, 1048577, true, SizeVerdict::Fits},
        {"1.8 has its own count", ProtocolVariant::Tavinel18, 1048577, false, SizeVerdict::Fits},
        {"1.8 at the 32-bit limit", ProtocolVariant::Tavinel18, 0xFFFFFFFFull, false, SizeVerdict::Fits},
        {"1.8 over 32 bits", ProtocolVariant::Tavinel18, 0x100000000ull, false, SizeVerdict::OverCount32},
        {"1.7 over 32 bits, allowed", ProtocolVariant::Tavinel17, 0x100000000ull, true, SizeVerdict::OverCount32},
        {"empty file", ProtocolVariant::Tavinel17, 0, false, SizeVerdict::Fits},
    };
    for (const SizeCase& c : cases) {
        // EXPECT_EQ does not stop the loop, so the trace tells which case failed.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CheckFileSize(c.release, c.size, c.allowLarge), c.verdict);
    }
}

} // namespace
