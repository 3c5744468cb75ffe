/*
 * Checks the release table against three independent sources: the texts written out here, the
 * tests' own framer and the lookups by name and number. It also checks that the count field is
 * encoded and decoded alike.
 */
#include "ReceptionStatus.h"
#include "ReleaseFraming.h"
#include "TestFramer.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The program's release table against the tests' own framer and the texts
// and names the user and the sender's command line see.
TEST(ReleaseTable, AgreesWithTheTestsOwnFramer)
{
    struct Case {
        ProtocolVariant variant;
        const char* name;
        const char* number;
        const char* waitingText;
        uint32_t fixedSpeed;
    };
    const Case cases[] = {
        {ProtocolVariant::Tavinel18, "Tavinel 1.8", "1.8", "Attente de la communication... (Version 1.8)", 0},
        {ProtocolVariant::Tavinel17, "Tavinel 1.7", "1.7", "Attente de l'envoi de donnees... (Version 1.7)", 0},
        {ProtocolVariant::Tavinel16, "Tavinel 1.6", "1.6", "Attente de l'envoi de donnees... (Version 1.6)",
         38400},
    };
    // Must stop the test on a mismatch, since the loop indexes Releases() by the place in this
    // table.
    ASSERT_EQ(Releases().size(), std::size(cases));
    for (size_t place = 0; place < std::size(cases); ++place) {
        const Case& c = cases[place];
        SCOPED_TRACE(c.name);
        const ReleaseFraming& release = FramingOf(c.variant);
        // The size of the framing alone: the leading bytes, plus the count field where the release
        // sends one. Any length beyond the leading bytes therefore means that a count follows.
        const size_t framingLength = TestFraming(c.variant, 0).size();
        EXPECT_EQ(Releases()[place].variant, c.variant) << "not in the window's list order";
        EXPECT_EQ(release.leadingBytes, TestLeadingByteCount(c.variant));
        EXPECT_EQ(release.countFollows, framingLength > TestLeadingByteCount(c.variant));
        EXPECT_EQ(FramingLength(c.variant), framingLength);
        EXPECT_STREQ(release.name, c.name);
        EXPECT_STREQ(release.number, c.number);
        EXPECT_STREQ(release.waitingText, c.waitingText);
        EXPECT_TRUE(IsWaitingForSender(release.waitingText));
        EXPECT_EQ(release.fixedSpeed, c.fixedSpeed);
        // A fixed speed of 0 means the release imposes none, and the default is then 115200;
        // Tavinel 1.6 gives its own 38400.
        EXPECT_EQ(DefaultLineSpeed(c.variant), c.fixedSpeed != 0 ? c.fixedSpeed : 115200u);
        EXPECT_EQ(VariantNamed(c.name), c.variant);
        EXPECT_EQ(VariantNumbered(c.number), c.variant);
    }
}

TEST(ReleaseTable, NamesNoOtherRelease)
{
    // Near misses in case, blanks and digits: both lookups must match the whole text exactly,
    // without trimming or folding.
    for (const char* text : {"", "Tavinel 1.9", "tavinel 1.8", "1.8 ", "Tavinel1.8", "1.5"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(VariantNamed(text));
        EXPECT_FALSE(VariantNumbered(text));
    }
}

TEST(ReleaseTable, CountTravelsLeastSignificantByteFirst)
{
    for (const uint32_t count : {0u, 1u, 0x10u, 10000u, 0x01020304u, 0x80000000u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(count);
        const CountField field = CountFieldOf(count);
        // 0x01020304 travels as 04 03 02 01. The values include both ends of the 32-bit range and
        // one with only the top bit set.
        EXPECT_EQ(std::vector<unsigned char>(field.begin(), field.end()), TestCountBytes(count));
        // Decoding must give back the same count, the top bit included.
        EXPECT_EQ(CountFrom(field), count);
    }
}

} // namespace
