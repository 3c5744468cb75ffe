/*
 * Turns the action read from the command line into output and an exit status; help and version go
 * to `out`, a refusal to `err`.
 */
#include "ToolMain.h"

#include "ToolTexts.h"

#include <ostream>

int RunTool(const char* program, const std::string& usage, CommandAction action, const std::string& error,
            const std::function<ExitStatus()>& run, std::ostream& out, std::ostream& err)
{
    switch (action) {
    case CommandAction::ShowHelp:
        out << usage;
        return static_cast<int>(ExitStatus::Success);
    case CommandAction::ShowVersion:
        out << ToolText::Version(program);
        return static_cast<int>(ExitStatus::Success);
    case CommandAction::UsageError:
        err << ToolText::Refusal(program, error);
        return static_cast<int>(ExitStatus::Usage);
    case CommandAction::Run:
        break;
    }
    // Reached only for Run: the other actions have returned without calling `run`.
    return static_cast<int>(run());
}
