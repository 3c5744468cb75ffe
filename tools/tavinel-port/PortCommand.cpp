/*
 * Turns the command line into one action for RunTool: a reading error wins over --help, --help
 * over --version, and without these the operands are run as a command.
 */
#include "PortCommand.h"

#include "CommandLine.h"

#include <array>
#include <getopt.h>

int RunPortCommand(const std::vector<std::string>& arguments, const SystemPaths& system,
                   std::ostream& out, std::ostream& err)
{
    // The entry of nulls ends the table, as getopt_long requires.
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
    // The operands are run only if RunTool calls this lambda, which holds references to locals and
    // must not outlive the call.
    return RunTool(PortProgram, PortUsage(), action, reading.error,
                   [&] { return RunPortWords(reading.operands, system, out, err); }, out, err);
}
