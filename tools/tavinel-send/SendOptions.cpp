#include "SendOptions.h"

#include "ReceptionSettings.h"
#include "SenderTexts.h"

#include <array>
#include <getopt.h>
#include <initializer_list>
#include <optional>

namespace {

enum OptionCode { ReleaseOption = 1000, PortOption, VirtualOption, SpeedOption,
                  InterfaceOption, AllowLargeOption, ForceOption, VersionOption,
                  HelpOption = 'h' };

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

std::optional<uint32_t> SpeedFromText(const std::string& text)
{
    for (uint32_t speed : LineSpeeds)
        if (text == std::to_string(speed))
            return speed;
    return std::nullopt;
}

ParsedArguments Refuse(const std::string& error)
{
    ParsedArguments parsed;
    parsed.error = error;
    return parsed;
}

// The options read so far, and which of them the user gave.
struct Reading {
    SendOptions options;
    bool releaseGiven = false;
    bool speedGiven = false;
    bool helpAsked = false;
    bool versionAsked = false;
};

// Empty when the option's value is valid.
std::string ReadOption(int code, const std::string& value, Reading& reading)
{
    SendOptions& options = reading.options;
    switch (code) {
    case ReleaseOption: {
        const std::optional<ProtocolVariant> release = VariantNumbered(value);
        if (!release)
            return SenderText::UnknownRelease(value);
        options.release = *release;
        reading.releaseGiven = true;
        return {};
    }
    case PortOption:
        options.port = value;
        return value.empty() ? SenderText::EmptyPort() : std::string();
    case VirtualOption:
        options.virtualCom = value;
        return IsComName(value) ? std::string() : SenderText::BadVirtualName(value);
    case SpeedOption: {
        const std::optional<uint32_t> speed = SpeedFromText(value);
        if (!speed)
            return SenderText::BadSpeed(value);
        options.speed = *speed;
        reading.speedGiven = true;
        return {};
    }
    case InterfaceOption:
        options.interfaceName = value;
        return IsInterfaceName(value) ? std::string() : SenderText::BadInterface(value);
    case AllowLargeOption:
        options.allowLarge = true;
        return {};
    case ForceOption:
        options.force = true;
        return {};
    case HelpOption:
        reading.helpAsked = true;
        return {};
    case VersionOption:
        reading.versionAsked = true;
        return {};
    }
    return {};
}

std::string CheckCombination(const Reading& reading, int fileCount)
{
    const SendOptions& options = reading.options;
    if (!reading.releaseGiven)
        return SenderText::MissingRelease();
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
    std::vector<std::string> words{"tavinel-send"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    Reading reading;
    optind = 0; // 0, not 1: makes glibc start a fresh scan
    opterr = 0;
    const int argc = static_cast<int>(words.size());
    int code;
    while ((code = getopt_long(argc, argv.data(), ":h", LongOptions.data(), nullptr)) != -1) {
        if (code == ':')
            return Refuse(SenderText::MissingValue(argv[optind - 1]));
        if (code == '?')
            return Refuse(SenderText::UnknownOption(argv[optind - 1]));
        const std::string error = ReadOption(code, optarg ? optarg : "", reading);
        if (!error.empty())
            return Refuse(error);
    }

    ParsedArguments parsed;
    if (reading.helpAsked) {
        parsed.action = ParsedArguments::Action::ShowHelp;
        return parsed;
    }
    if (reading.versionAsked) {
        parsed.action = ParsedArguments::Action::ShowVersion;
        return parsed;
    }
    const int fileCount = argc - optind;
    const std::string error = CheckCombination(reading, fileCount);
    if (!error.empty())
        return Refuse(error);
    parsed.action = ParsedArguments::Action::Send;
    parsed.options = reading.options;
    parsed.options.file = argv[optind];
    if (!reading.speedGiven)
        parsed.options.speed = DefaultLineSpeed(parsed.options.release);
    return parsed;
}
