/*
 * Turns the command line into a ParsedReceiveArguments in two stages. ReadCommandLine passes
 * options to ReadOption, which checks each value by itself and stores it in a Reading;
 * CheckCombination then judges them together, as an option may depend on one that comes later on
 * the line. In both an empty text means valid, and any other text ends the parse through Refuse.
 * Help and version are answered between the stages, so they work without a release or a file.
 */
#include "ReceiveOptions.h"

#include "ByteCountReading.h"
#include "CommandLine.h"
#include "FileNamePattern.h"
#include "OptionValues.h"
#include "ReceiveTexts.h"
#include "ReleaseFraming.h"
#include "ToolTexts.h"

#include <array>
#include <cctype>
#include <getopt.h>

namespace {

// The codes start at 1000 to stay clear of the character codes that short options such as 'f'
// have.
enum OptionCode { ReleaseOption = 1000, PortOption, CountOption, SpeedOption, InterfaceOption,
                  WaitTimeoutOption, StallTimeoutOption, RepeatOption, ExpectSha256Option, JsonOption };
// The letter serves as the code of the long option too, so -f and --overwrite reach the same case.
// A new short option also needs its letter in the "fq" given to ReadCommandLine.
constexpr int OverwriteOption = 'f';
constexpr int QuietOption = 'q';

// The all-zero entry ends the table for getopt and is counted in the 15: a further option needs a
// larger size, and its place before that entry.
constexpr std::array<option, 15> LongOptions{{
    {"release", required_argument, nullptr, ReleaseOption},
    {"port", required_argument, nullptr, PortOption},
    {"count", required_argument, nullptr, CountOption},
    {"speed", required_argument, nullptr, SpeedOption},
    {"interface", required_argument, nullptr, InterfaceOption},
    {"wait-timeout", required_argument, nullptr, WaitTimeoutOption},
    {"stall-timeout", required_argument, nullptr, StallTimeoutOption},
    {"repeat", required_argument, nullptr, RepeatOption},
    {"overwrite", no_argument, nullptr, OverwriteOption},
    {"expect-sha256", required_argument, nullptr, ExpectSha256Option},
    {"json", no_argument, nullptr, JsonOption},
    {"quiet", no_argument, nullptr, QuietOption},
    {"version", no_argument, nullptr, VersionOption},
    {"help", no_argument, nullptr, HelpOption},
    {nullptr, 0, nullptr, 0},
}};

// A year: longer than any wait needs, and far from overflowing a deadline.
constexpr int64_t MostSeconds = MostTimeoutSeconds;

// 64 hex digits, in either case; returned in small letters, as sha256sum
// and the tools print them.
std::optional<std::string> Sha256FromText(const std::string& text)
{
    // Both tests come before the conversion, so a digest cut short or with a blank in it is
    // refused, not trimmed or filled up.
    if (text.size() != 64 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return std::nullopt;
    std::string digest = text;
    for (char& digit : digest)
        digit = static_cast<char>(std::tolower(static_cast<unsigned char>(digit)));
    return digest;
}

std::optional<std::chrono::seconds> SecondsFromText(const std::string& text)
{
    // At most nine digits, so that stoll can neither overflow nor throw. Digits alone also rule
    // out signs, blanks and fractions: "30" is read, "+30" and "1.5" are not.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const int64_t seconds = std::stoll(text);
    // Zero is refused as well: leaving the option out is how to have no time-out.
    if (seconds < 1 || seconds > MostSeconds)
        return std::nullopt;
    return std::chrono::seconds(seconds);
}

ParsedReceiveArguments Refuse(const std::string& error)
{
    ParsedReceiveArguments parsed;
    parsed.error = error;
    return parsed;
}

// The options read so far, and which of them the user gave.
struct Reading {
    // CheckCombination goes by the flags below, not by the stored values, to tell what the user
    // gave. The speed is kept as typed for its error message, and empty stands for no --speed.
    ReceiveOptions options;
    bool releaseGiven = false;
    bool countGiven = false;
    std::string speedText;
};

// Empty when the option's value is valid.
std::string ReadOption(int code, const std::string& value, Reading& reading)
{
    // Refers into the reading, so each case stores its value directly. When an option is read
    // twice, the later value replaces the earlier.
    ReceptionSettings& settings = reading.options.settings;
    switch (code) {
    case ReleaseOption: {
        const std::optional<ProtocolVariant> variant = ReadRelease(value);
        if (!variant)
            return ToolText::UnknownRelease(value);
        settings.variant = *variant;
        reading.releaseGiven = true;
        return {};
    }
    case PortOption: {
        const std::optional<std::string> port = ReadPortName(value);
        if (!port)
            return ReceiveText::EmptyPort();
        settings.portName = *port;
        return {};
    }
    case CountOption: {
        // The byte-count dialog's own reading, so that a count typed there
        // and here is read the same way.
        const std::optional<int32_t> count = ReadByteCount(value);
        // Text that is no number and a number out of range get different messages; the second can
        // also name the number that was read.
        if (!count)
            return ReceiveText::CountNotANumber(value);
        if (!ByteCountInRange(*count))
            return ReceiveText::CountOutOfRange(value, *count);
        settings.byteCount = *count;
        reading.countGiven = true;
        return {};
    }
    case SpeedOption: {
        const std::optional<uint32_t> speed = ReadLineSpeed(value);
        if (!speed)
            return ToolText::BadSpeed(value);
        settings.lineSpeed = *speed;
        reading.speedText = value;
        return {};
    }
    case InterfaceOption: {
        const std::optional<LineInterface> lineInterface = ReadInterface(value);
        if (!lineInterface)
            return ToolText::BadInterface(value);
        settings.lineInterface = *lineInterface;
        return {};
    }
    case WaitTimeoutOption:
        // A bad value leaves the time-out empty, which elsewhere means none was asked for; the
        // error text returned here keeps that from being taken as such.
        reading.options.waitTimeout = SecondsFromText(value);
        return reading.options.waitTimeout ? std::string() : ReceiveText::BadSeconds("--wait-timeout", value);
    case StallTimeoutOption:
        reading.options.stallTimeout = SecondsFromText(value);
        return reading.options.stallTimeout ? std::string() : ReceiveText::BadSeconds("--stall-timeout", value);
    case OverwriteOption:
        reading.options.overwrite = true;
        return {};
    case ExpectSha256Option: {
        const std::optional<std::string> digest = Sha256FromText(value);
        if (!digest)
            return ReceiveText::BadSha256(value);
        reading.options.expectedSha256 = *digest;
        return {};
    }
    case JsonOption:
        reading.options.json = true;
        return {};
    case QuietOption:
        reading.options.quiet = true;
        return {};
    case RepeatOption: {
        reading.options.repeatPattern = value;
        // An empty pattern fails this check, since it has no {n}. A non-empty repeatPattern can
        // therefore stand for "--repeat was given" later on.
        const std::string problem = CheckFileNamePattern(value);
        return problem.empty() ? std::string() : ReceiveText::BadPattern(value, problem);
    }
    }
    return {};
}

// Gives the first problem found, and also settles the line speed in the reading. The release is
// tested first because the rules for count and speed come from its framing.
std::string CheckCombination(Reading& reading, int fileCount)
{
    ReceiveOptions& options = reading.options;
    ReceptionSettings& settings = options.settings;
    if (!reading.releaseGiven)
        return ToolText::MissingRelease();
    const ReleaseFraming& framing = FramingOf(settings.variant);
    // The count has exactly one source: the sender where countFollows is set, otherwise --count.
    // Both at once and neither are refused.
    if (framing.countFollows && reading.countGiven)
        return ReceiveText::CountSent(framing.number);
    if (!framing.countFollows && !reading.countGiven)
        return ReceiveText::MissingCount(framing.number);
    if (framing.fixedSpeed != 0) {
        // Naming the fixed speed itself is allowed: were it 9600, "--speed 9600" would pass and
        // "--speed 19200" would be refused.
        if (!reading.speedText.empty() && settings.lineSpeed != framing.fixedSpeed)
            return ReceiveText::FixedSpeed(framing.number, framing.fixedSpeed, reading.speedText);
        // Needed also when no --speed was given, so that the port is set to the release's speed
        // and not to the default.
        settings.lineSpeed = framing.fixedSpeed;
    }
    const bool repeat = !options.repeatPattern.empty();
    if (repeat && fileCount > 0)
        return ReceiveText::FileAndRepeat();
    if (repeat && !options.expectedSha256.empty())
        return ReceiveText::DigestAndRepeat();
    if (repeat && options.overwrite)
        return ReceiveText::OverwriteAndRepeat();
    if (!repeat && fileCount == 0)
        return ReceiveText::NeitherFileNorRepeat();
    // Past this test there is either a pattern and no file, or exactly one file and no pattern.
    if (fileCount > 1)
        return ReceiveText::SeveralFiles();
    return {};
}

} // namespace

ParsedReceiveArguments ParseReceiveArguments(const std::vector<std::string>& arguments)
{
    Reading reading;
    const CommandLineReading words = ReadCommandLine(
        arguments, LongOptions.data(),
        [&reading](int code, const std::string& value) { return ReadOption(code, value, reading); }, "fq");
    if (!words.error.empty())
        return Refuse(words.error);

    ParsedReceiveArguments parsed;
    // Help wins when both are asked for. The options stay at their defaults, as they have not been
    // checked together.
    if (words.helpAsked || words.versionAsked) {
        parsed.action = words.helpAsked ? ParsedReceiveArguments::Action::ShowHelp
                                        : ParsedReceiveArguments::Action::ShowVersion;
        return parsed;
    }
    const int fileCount = static_cast<int>(words.operands.size());
    const std::string error = CheckCombination(reading, fileCount);
    if (!error.empty())
        return Refuse(error);
    parsed.action = ParsedReceiveArguments::Action::Run;
    // Copied only now, because CheckCombination may have changed the line speed.
    parsed.options = reading.options;
    // With --repeat there is no operand, and the destination path is left as it was: the names
    // come from the pattern.
    if (fileCount == 1)
        parsed.options.settings.destinationPath = words.operands[0];
    return parsed;
}
