/*
 * Runs ParseSendArguments over tables of command lines and checks what it makes of them. Valid
 * lines are compared option by option, defaults included; malformed ones must give a usage error
 * whose text contains an expected fragment. A third table holds the order of precedence between
 * help, version and the ordinary checks. The parser is called directly, without starting the
 * program, and no result is carried from one row to the next.
 */
#include "SendOptions.h"

#include <gtest/gtest.h>

namespace {

using Action = ParsedArguments::Action;

// One valid command line with the options expected from it. The file is not a field: each row has
// to name a.bin, which the loop checks for all of them.
struct ValidCase {
    const char* name;
    std::vector<std::string> arguments;
    ProtocolVariant release;
    // Exactly one of port and virtualCom is filled in each row; the other must come back empty,
    // which tells the two modes apart.
    std::string port;
    std::string virtualCom;
    uint32_t speed;
    std::string interfaceName;
    bool allowLarge;
    bool force;
};

TEST(ParseSendArguments, ReadsEveryValidFormWithItsDefaults)
{
    // COM names come back in capitals, "com1" as COM1 and "Com2" as COM2, while a device path such
    // as /dev/ttyUSB0 keeps its letters. The 38400 of release 1.6 is only a default here: with
    // --speed 9600 the same release gives 9600.
    const ValidCase cases[] = {
        {"1.8 on a device, all defaults", {"--release", "1.8", "--port", "/dev/ttyUSB0", "a.bin"},
         ProtocolVariant::Tavinel18, "/dev/ttyUSB0", "", 115200, "FXI", false, false},
        {"1.7 defaults to 115200", {"--release", "1.7", "--port", "COM1", "a.bin"},
         ProtocolVariant::Tavinel17, "COM1", "", 115200, "FXI", false, false},
        {"1.6 defaults to 38400", {"--release", "1.6", "--port", "COM1", "a.bin"},
         ProtocolVariant::Tavinel16, "COM1", "", 38400, "FXI", false, false},
        {"1.6 at a speed of its own", {"--release", "1.6", "--port", "COM1", "--speed", "9600", "a.bin"},
         ProtocolVariant::Tavinel16, "COM1", "", 9600, "FXI", false, false},
        {"= forms, SB 87, large file",
         {"--release=1.7", "--port=COM4", "--speed=4800", "--interface=SB 87", "--allow-large", "a.bin"},
         ProtocolVariant::Tavinel17, "COM4", "", 4800, "SB 87", true, false},
        {"virtual with --force", {"--release", "1.8", "--virtual", "COM2", "--force", "a.bin"},
         ProtocolVariant::Tavinel18, "", "COM2", 115200, "FXI", false, true},
        {"file first, options after", {"a.bin", "--virtual", "COM3", "--release", "1.6"},
         ProtocolVariant::Tavinel16, "", "COM3", 38400, "FXI", false, false},
        {"COM names in any case", {"--release", "1.8", "--port", "com1", "a.bin"},
         ProtocolVariant::Tavinel18, "COM1", "", 115200, "FXI", false, false},
        {"virtual COM name in any case", {"--release", "1.8", "--virtual", "Com2", "a.bin"},
         ProtocolVariant::Tavinel18, "", "COM2", 115200, "FXI", false, false},
        {"a speed with a leading zero, read as the receiver reads it",
         {"--release", "1.7", "--port", "COM1", "--speed", "09600", "a.bin"},
         ProtocolVariant::Tavinel17, "COM1", "", 9600, "FXI", false, false},
    };
    for (const ValidCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ParsedArguments parsed = ParseSendArguments(c.arguments);
        // Ends the test at the first row that is refused, because the comparisons below would then
        // only add noise to the parser's message.
        ASSERT_EQ(parsed.action, Action::Run) << parsed.error;
        const SendOptions& options = parsed.options;
        EXPECT_EQ(options.release, c.release);
        EXPECT_EQ(options.port, c.port);
        EXPECT_EQ(options.virtualCom, c.virtualCom);
        EXPECT_EQ(options.speed, c.speed);
        EXPECT_EQ(InterfaceNameOf(options.lineInterface), c.interfaceName);
        EXPECT_EQ(options.allowLarge, c.allowLarge);
        EXPECT_EQ(options.force, c.force);
        EXPECT_EQ(options.file, "a.bin");
    }
}

TEST(ParseSendArguments, HelpAndVersionWinOverAnIncompleteCommandLine)
{
    // Lines that lack a release, a port or a FILE still give help or version. Help also beats
    // version: in the last row --version comes first and --help is the one obeyed.
    const struct {
        std::vector<std::string> arguments;
        Action action;
    } cases[] = {
        {{"--help"}, Action::ShowHelp},
        {{"-h"}, Action::ShowHelp},
        {{"--port", "COM1", "--help"}, Action::ShowHelp},
        {{"--version"}, Action::ShowVersion},
        {{"--release", "1.8", "--version"}, Action::ShowVersion},
        {{"--version", "--help"}, Action::ShowHelp},
    };
    for (const auto& c : cases) {
        // Rows are labelled by their last argument, so a row must hold at least one; back() on an
        // empty vector is undefined.
        SCOPED_TRACE(c.arguments.back());
        EXPECT_EQ(ParseSendArguments(c.arguments).action, c.action);
    }
}

// A command line to refuse, with the fragment its error text has to contain.
struct UsageCase {
    const char* name;
    std::vector<std::string> arguments;
    std::string error;
};

TEST(ParseSendArguments, RefusesAMalformedCommandLineSayingWhy)
{
    // Apart from the fault it is named for, each row is complete, so that no other check can
    // answer first. Interface names are matched letter for letter, "sb 87" being refused, unlike
    // COM names. With --baud the option itself must be reported, not the 9600 after it as a
    // surplus FILE.
    const UsageCase cases[] = {
        {"unknown release", {"--release", "1.9", "--port", "COM1", "a.bin"}, "unknown release '1.9'"},
        {"speed not in the table", {"--release", "1.8", "--port", "COM1", "--speed", "2400", "a.bin"},
         "unsupported speed '2400'"},
        {"speed not a number", {"--release", "1.8", "--port", "COM1", "--speed", "fast", "a.bin"},
         "unsupported speed 'fast'"},
        {"missing file", {"--release", "1.8", "--port", "COM1"}, "no FILE"},
        {"two files", {"--release", "1.8", "--port", "COM1", "a.bin", "b.bin"}, "only one FILE"},
        {"both --port and --virtual", {"--release", "1.8", "--port", "COM1", "--virtual", "COM2", "a.bin"},
         "not both"},
        {"neither --port nor --virtual", {"--release", "1.8", "a.bin"}, "--port PORT, or --virtual"},
        {"no release", {"--port", "COM1", "a.bin"}, "--release is required"},
        {"interface in other letters", {"--release", "1.8", "--port", "COM1", "--interface", "sb 87", "a.bin"},
         "unknown interface 'sb 87'"},
        {"virtual beyond COM4", {"--release", "1.8", "--virtual", "COM5", "a.bin"}, "not 'COM5'"},
        {"empty port", {"--release", "1.8", "--port", "", "a.bin"}, "--port needs"},
        {"unknown option", {"--release", "1.8", "--baud", "9600", "a.bin"}, "unknown option '--baud'"},
        {"option without its value", {"a.bin", "--release", "1.8", "--port"}, "'--port' needs a value"},
    };
    for (const UsageCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ParsedArguments parsed = ParseSendArguments(c.arguments);
        EXPECT_EQ(parsed.action, Action::UsageError);
        // The usage error alone would not show which check refused the line; the fragment ties the
        // row to its own reason.
        EXPECT_NE(parsed.error.find(c.error), std::string::npos) << parsed.error;
    }
}

} // namespace
