/*
 * Runs field texts through ReadByteCount and then ByteCountInRange. Reading decides whether the
 * text is a number at all, and clamps it to 32 bits; the range check then accepts 0 to 1048576. A
 * text can therefore give a number and still be refused.
 */
#include "ByteCountReading.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

struct ReadingCase {
    const char* name;
    std::string fieldText;
    // Empty when the text is no number, which differs from a number out of range such as -1.
    std::optional<int32_t> number;
    bool inRange;
};

TEST(ByteCountReadingTest, ReadsTheFieldAndChecksTheRange)
{
    // Thirty zeros and a 7 fill the 31 characters that are read. Leading blanks use up the same
    // allowance: after 29 of them only two places remain, so "123" reads as 12.
    const std::string digits31 = std::string(30, '0') + "7";
    const ReadingCase cases[] = {
        {"empty field", "", std::nullopt, false},
        {"blanks only", "  \t ", std::nullopt, false},
        {"blanks and tabs around", " \t 42\t  ", 42, true},
        {"plus sign", "+7", 7, true},
        {"minus zero", "-0", std::nullopt, false},
        {"plus zero", "+0", std::nullopt, false},
        {"sign alone", "-", std::nullopt, false},
        {"blank after sign", "- 5", std::nullopt, false},
        {"zero", "0", 0, true},
        {"leading zeros", "007", 7, true},
        {"zeros only", "000", 0, true},
        {"letters after digits", "12abc", std::nullopt, false},
        {"letters only", "abc", std::nullopt, false},
        {"hexadecimal", "0x10", std::nullopt, false},
        {"blank inside", "4 2", std::nullopt, false},
        {"newline is no blank", "42\n", std::nullopt, false},
        {"non-ASCII after digits", "42\xC3\xA9", std::nullopt, false},
        {"highest 32-bit", "2147483647", 2147483647, false},
        {"overflow clamps high", "99999999999999", 2147483647, false},
        {"overflow clamps low", "-99999999999999", INT32_MIN, false},
        {"31 digits", digits31, 7, true},
        {"32nd character ignored", digits31 + "5", 7, true},
        {"32nd character ignored even if garbage", digits31 + "x", 7, true},
        {"blanks push digits past 31", std::string(29, ' ') + "123", 12, true},
        {"highest count", "1048576", 1048576, true},
        {"one above", "1048577", 1048577, false},
        {"minus one", "-1", -1, false},
    };
    for (const ReadingCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<int32_t> number = ReadByteCount(c.fieldText);
        EXPECT_EQ(number, c.number);
        // The left side guards the dereference: without a number the result is false and the range
        // check is not called.
        EXPECT_EQ(number && ByteCountInRange(*number), c.inRange);
    }
}

} // namespace
