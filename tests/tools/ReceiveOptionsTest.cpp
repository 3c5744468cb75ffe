/*
 * Feeds whole command lines to ParseReceiveArguments and checks the action, the options or the
 * error text that comes back. Accepted rows are compared field by field, including the fields the
 * command line leaves unsaid, so the defaults are held as firmly as the values given. Refused rows
 * are matched on a fragment of the message. The tests call nothing but the parser and
 * InterfaceNameOf, and each row is parsed afresh, so rows do not depend on their order.
 */
#include "ReceiveOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Action = ParsedReceiveArguments::Action;

// One command line and the result expected of it. The table fills the fields by position, so a
// field inserted in the middle shifts the values of every row.
struct AcceptedCase {
    std::vector<std::string> arguments;
    ProtocolVariant variant;
    std::string port;
    int32_t count;
    uint32_t lineSpeed;
    std::string interfaceName;
    // Exactly one of file and pattern is filled in each row: with --repeat the destination path
    // stays empty and the pattern keeps its {n} unexpanded.
    std::string file;
    std::string pattern;
};

constexpr ProtocolVariant V18 = ProtocolVariant::Tavinel18;
constexpr ProtocolVariant V17 = ProtocolVariant::Tavinel17;
constexpr ProtocolVariant V16 = ProtocolVariant::Tavinel16;

// The window's defaults where nothing is said; the byte-count dialog's own
// reading of the count; 1.6 at 38400.
TEST(ReceiveOptionsTest, ReadsTheCommandLineWithTheWindowsDefaults)
{
    // A count may have blanks around it or a plus in front: " 42 " gives 42 and "+7" gives 7. A
    // speed may have a leading zero, so "09600" gives 9600. The count 1048576 is accepted here,
    // while 1048577 is refused in the other table.
    const AcceptedCase cases[] = {
        {{"--release", "1.8", "out.bin"}, V18, "COM2", 0, 115200, "FXI", "out.bin", ""},
        {{"--release", "1.7", "--count", "1048576", "--port", "/dev/ttyUSB0", "x"}, V17, "/dev/ttyUSB0",
         1048576, 115200, "FXI", "x", ""},
        {{"--release", "1.7", "--count", " 42 ", "--speed", "9600", "--interface", "SB 87", "x"}, V17,
         "COM2", 42, 9600, "SB 87", "x", ""},
        {{"--release", "1.7", "--count", "1", "--speed", "09600", "x"}, V17, "COM2", 1, 9600, "FXI", "x", ""},
        {{"--release", "1.6", "--count", "+7", "x"}, V16, "COM2", 7, 38400, "FXI", "x", ""},
        {{"--release", "1.6", "--count", "0", "--speed", "38400", "x"}, V16, "COM2", 0, 38400, "FXI", "x", ""},
        {{"--release", "1.8", "--port", "COM4", "--repeat", "recu-{n}.bin"}, V18, "COM4", 0, 115200, "FXI", "",
         "recu-{n}.bin"},
    };
    for (const AcceptedCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        const ParsedReceiveArguments parsed = ParseReceiveArguments(c.arguments);
        // The options are worth comparing only after a parse that ends in Run, so a failure here
        // ends the test and prints the parser's own message.
        ASSERT_EQ(parsed.action, Action::Run) << parsed.error;
        const ReceiveOptions& options = parsed.options;
        EXPECT_EQ(options.settings.variant, c.variant);
        EXPECT_EQ(options.settings.portName, c.port);
        EXPECT_EQ(options.settings.byteCount, c.count);
        EXPECT_EQ(options.settings.lineSpeed, c.lineSpeed);
        EXPECT_EQ(InterfaceNameOf(options.settings.lineInterface), c.interfaceName);
        EXPECT_EQ(options.settings.destinationPath, c.file);
        EXPECT_EQ(options.repeatPattern, c.pattern);
        // No row names a timeout, and an unset one has to stay empty rather than turn into zero
        // seconds.
        EXPECT_FALSE(options.waitTimeout);
        EXPECT_FALSE(options.stallTimeout);
    }

    const ParsedReceiveArguments timed = ParseReceiveArguments(
        {"--release", "1.8", "--wait-timeout", "30", "--stall-timeout", "5", "x"});
    ASSERT_EQ(timed.action, Action::Run) << timed.error;
    // Comparing with a plain duration also fails when the timeout is unset, so that needs no check
    // of its own.
    EXPECT_EQ(timed.options.waitTimeout, std::chrono::seconds(30));
    EXPECT_EQ(timed.options.stallTimeout, std::chrono::seconds(5));
    EXPECT_FALSE(timed.options.quiet);

    for (const char* quiet : {"-q", "--quiet"}) {
        const ParsedReceiveArguments parsed = ParseReceiveArguments({"--release", "1.8", quiet, "x"});
        ASSERT_EQ(parsed.action, Action::Run) << parsed.error;
        EXPECT_TRUE(parsed.options.quiet) << quiet;
    }
}

struct RefusedCase {
    std::vector<std::string> arguments;
    const char* error;
};

TEST(ReceiveOptionsTest, RefusesWhatItCannotDoWithAReason)
{
    // "0" is a valid count, yet "-0" and "+0" are refused as not being whole numbers. 99999999999
    // does not fit in 32 bits, and the message has to say it was read as 2147483647, the largest
    // int32_t.
    const RefusedCase cases[] = {
        {{"x"}, "--release is required"},
        {{"--release", "1.9", "x"}, "unknown release '1.9'"},
        {{"--release", "1.7", "x"}, "give --count N"},
        {{"--release", "1.8", "--count", "5", "x"}, "--count is for 1.7 and 1.6"},
        {{"--release", "1.7", "--count", "1048577", "x"}, "from 0 to 1048576, not '1048577'"},
        {{"--release", "1.7", "--count", "-1", "x"}, "from 0 to 1048576, not '-1'"},
        {{"--release", "1.7", "--count", "99999999999", "x"}, "(read as 2147483647)"},
        {{"--release", "1.7", "--count", "", "x"}, "takes a whole number, not ''"},
        {{"--release", "1.7", "--count", "12ab", "x"}, "takes a whole number, not '12ab'"},
        {{"--release", "1.7", "--count", "-0", "x"}, "takes a whole number, not '-0'"},
        {{"--release", "1.7", "--count", "+0", "x"}, "takes a whole number, not '+0'"},
        {{"--release", "1.6", "--count", "1", "--speed", "115200", "x"}, "always runs at 38400"},
        {{"--release", "1.8", "--speed", "300", "x"}, "unsupported speed '300'"},
        {{"--release", "1.8", "--interface", "sb 87", "x"}, "unknown interface 'sb 87'"},
        {{"--release", "1.8", "--port", "", "x"}, "--port needs"},
        {{"--release", "1.8", "--wait-timeout", "0", "x"}, "--wait-timeout takes a whole number of seconds"},
        {{"--release", "1.8", "--stall-timeout", "1.5", "x"}, "--stall-timeout takes a whole number"},
        {{"--release", "1.8", "--repeat", "recu.bin"}, "it has no {n}"},
        {{"--release", "1.8", "--repeat", "recu-{n}", "x"}, "either FILE or --repeat"},
        {{"--release", "1.8"}, "no FILE"},
        {{"--release", "1.8", "a", "b"}, "only one FILE"},
        {{"--release", "1.8", "--bogus", "x"}, "unknown option '--bogus'"},
        {{"--release"}, "option '--release' needs a value"},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        const ParsedReceiveArguments parsed = ParseReceiveArguments(c.arguments);
        EXPECT_EQ(parsed.action, Action::UsageError);
        // Only a fragment is looked for, so the wording around it may change; on a miss the whole
        // message is printed.
        EXPECT_NE(parsed.error.find(c.error), std::string::npos) << parsed.error;
    }
    // Neither line has a release or a FILE, and that must not turn them into usage errors.
    EXPECT_EQ(ParseReceiveArguments({"--help"}).action, Action::ShowHelp);
    EXPECT_EQ(ParseReceiveArguments({"--version"}).action, Action::ShowVersion);
}

} // namespace
