#include "PortCommand.h"

#include "CommandLine.h"
#include "ComPortTexts.h"
#include "ComPorts.h"
#include "ToolTexts.h"

#include <array>
#include <getopt.h>

namespace {

ExitStatus Refuse(const std::string& message, std::ostream& err)
{
    err << ToolText::Refusal(ComPortText::Program, message);
    return ExitStatus::Usage;
}

ExitStatus List(std::ostream& out)
{
    const std::vector<ComPort> ports = ListComPorts();
    for (const ComPort& port : ports)
        out << ComPortText::PortLine(port) << '\n';
    if (ports.empty())
        out << ComPortText::NoPort() << '\n';
    return ExitStatus::Success;
}

ExitStatus Run(const std::vector<std::string>& words, std::ostream& out, std::ostream& err)
{
    if (words.empty())
        return Refuse(ComPortText::NoCommand(), err);
    const std::string& command = words[0];
    if (command == "map" || command == "unmap" || command == "show")
        return Refuse(ComPortText::NoPortMap(command), err);
    if (command != "list")
        return Refuse(ComPortText::UnknownCommand(command), err);
    return words.size() == 1 ? List(out) : Refuse(ComPortText::WrongArgumentCount(command), err);
}

} // namespace

// Windows has no device folders: `system` is not looked at.
int RunPortCommand(const std::vector<std::string>& arguments, const SystemPaths&, std::ostream& out,
                   std::ostream& err)
{
    constexpr std::array<option, 3> longOptions{{
        {"help", no_argument, nullptr, HelpOption},
        {"version", no_argument, nullptr, VersionOption},
        {nullptr, 0, nullptr, 0},
    }};
    const CommandLineReading reading = ReadCommandLine(arguments, longOptions.data(),
                                                       [](int, const std::string&) { return std::string(); });
    const CommandAction action = !reading.error.empty() ? CommandAction::UsageError
        : reading.helpAsked                             ? CommandAction::ShowHelp
        : reading.versionAsked                          ? CommandAction::ShowVersion
                                                        : CommandAction::Run;
    return RunTool(ComPortText::Program, ComPortText::Usage(), action, reading.error,
                   [&] { return Run(reading.operands, out, err); }, out, err);
}
