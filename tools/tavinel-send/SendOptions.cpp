/*
 * Turns the sender's arguments into SendOptions or a reason for refusal. ReadCommandLine passes
 * each option to ReadOption, which checks its value alone and stores it in a shared Reading.
 * CheckCombination then judges the options together, and what depends on several of them, such as
 * the default speed, is filled in last. Errors travel as text, and an empty string means that all
 * is well.
 */
#include "SendOptions.h"

#include "OptionValues.h"

#include "CommandLine.h"
#include "PortName.h"
#include "ReceptionSettings.h"
#include "SenderTexts.h"
#include "ToolTexts.h"

#include <array>
#include <getopt.h>
#include <initializer_list>
#include <optional>

namespace {

// Starting at 1000 keeps these codes apart from the single characters that getopt uses as codes
// for short options.
enum OptionCode { ReleaseOption = 1000, PortOption, VirtualOption, SpeedOption,
                  InterfaceOption, AllowLargeOption, ForceOption };

// The entry of zeros ends the table for getopt and is counted in the 10.
constexpr std::array<option, 10> LongOptions{{
    {"release", required_argument, nullptr, ReleaseOption},
    {"port", required_argument, nullptr, PortOption},
    {"virtual", required_argument, nullptr, VirtualOption},
    {"speed", required_argument, nullptr, SpeedOption},
    {"interface", required_argument, nullptr, InterfaceOption},
    {"allow-large", no_argument, nullptr, AllowLargeOption},
    {"force", no_argument, nullptr, ForceOption},
    {"help", no_argument, nullptr, HelpOption},
    {"version", no_argument, nullptr, VersionOption},
    {nullptr, 0, nullptr, 0},
}};

ParsedArguments Refuse(const std::string& error)
{
    // The action keeps its default, UsageError, which is what makes this a refusal.
    ParsedArguments parsed;
    parsed.error = error;
    return parsed;
}

// The options read so far, and which of them the user gave.
struct Reading {
    SendOptions options;
    // The options start out with a valid release, so the value alone cannot tell whether the user
    // chose one.
    bool releaseGiven = false;
    bool speedGiven = false;
};

// Empty when the option's value is valid.
std::string ReadOption(int code, const std::string& value, Reading& reading)
{
    SendOptions& options = reading.options;
    switch (code) {
    case ReleaseOption: {
        const std::optional<ProtocolVariant> release = ReadRelease(value);
        if (!release)
            return ToolText::UnknownRelease(value);
        options.release = *release;
        reading.releaseGiven = true;
        return {};
    }
    case PortOption: {
        const std::optional<std::string> port = ReadPortName(value);
        if (!port)
            return SenderText::EmptyPort();
        options.port = *port;
        return {};
    }
    case VirtualOption:
        // Stored before it is checked; a bad name does no harm, since the error returned makes the
        // whole parse refuse.
        options.virtualCom = ComNameAsWritten(value);
        return IsComName(options.virtualCom) ? std::string() : SenderText::BadVirtualName(value);
    case SpeedOption: {
        const std::optional<uint32_t> speed = ReadLineSpeed(value);
        if (!speed)
            return ToolText::BadSpeed(value);
        options.speed = *speed;
        reading.speedGiven = true;
        return {};
    }
    case InterfaceOption: {
        const std::optional<LineInterface> lineInterface = ReadInterface(value);
        if (!lineInterface)
            return ToolText::BadInterface(value);
        options.lineInterface = *lineInterface;
        return {};
    }
    case AllowLargeOption:
        options.allowLarge = true;
        return {};
    case ForceOption:
        options.force = true;
        return {};
    }
    return {};
}

// Returns the first problem found. Passing guarantees a release, exactly one of port and virtual
// name, and exactly one file.
std::string CheckCombination(const Reading& reading, int fileCount)
{
    const SendOptions& options = reading.options;
    if (!reading.releaseGiven)
        return ToolText::MissingRelease();
    if (!options.port.empty() && !options.virtualCom.empty())
        return SenderText::PortAndVirtual();
    if (options.port.empty() && options.virtualCom.empty())
        return SenderText::NeitherPortNorVirtual();
    if (fileCount == 0)
        return SenderText::MissingFile();
    if (fileCount > 1)
        return SenderText::SeveralFiles();
    return {};
}

} // namespace

ParsedArguments ParseSendArguments(const std::vector<std::string>& arguments)
{
    Reading reading;
    const CommandLineReading words = ReadCommandLine(
        arguments, LongOptions.data(),
        [&reading](int code, const std::string& value) { return ReadOption(code, value, reading); });
    if (!words.error.empty())
        return Refuse(words.error);

    ParsedArguments parsed;
    // Answered before the combination is checked, so that asking for help works without a release
    // or a file. Help wins when both are asked for.
    if (words.helpAsked || words.versionAsked) {
        parsed.action = words.helpAsked ? ParsedArguments::Action::ShowHelp : ParsedArguments::Action::ShowVersion;
        return parsed;
    }
    const int fileCount = static_cast<int>(words.operands.size());
    const std::string error = CheckCombination(reading, fileCount);
    if (!error.empty())
        return Refuse(error);
    parsed.action = ParsedArguments::Action::Run;
    parsed.options = reading.options;
    // The operand exists, because CheckCombination refused any count but one.
    parsed.options.file = words.operands[0];
    // Left until all options are read, because the default depends on the release, which may come
    // anywhere on the command line.
    if (!reading.speedGiven)
        parsed.options.speed = DefaultLineSpeed(parsed.options.release);
    return parsed;
}
