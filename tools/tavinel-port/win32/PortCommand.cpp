/*
 * Runs the port tool's command words on Windows, where only list does any work. RunPortWords goes
 * by the first word and then by the number of words; it ends either in List, which writes to out
 * and succeeds, or in Refuse, which writes to err and returns the usage status.
 */
#include "PortCommand.h"

#include "ComPortTexts.h"
#include "ComPorts.h"
#include "ToolTexts.h"

namespace {

ExitStatus Refuse(const std::string& message, std::ostream& err)
{
    err << ToolText::Refusal(PortProgram, message);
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

} // namespace

// Windows has no device folders: `system` is not looked at.
ExitStatus RunPortWords(const std::vector<std::string>& words, const SystemPaths&, std::ostream& out,
                        std::ostream& err)
{
    if (words.empty())
        return Refuse(ComPortText::NoCommand(), err);
    const std::string& command = words[0];
    // Tested before the number of words, so that "map a b" is told about Linux rather than about
    // its arguments.
    if (command == "map" || command == "unmap" || command == "show")
        return Refuse(ComPortText::NoPortMap(command), err);
    if (command != "list")
        return Refuse(ComPortText::UnknownCommand(command), err);
    return words.size() == 1 ? List(out) : Refuse(ComPortText::WrongArgumentCount(command), err);
}

std::string PortUsage()
{
    return ComPortText::Usage();
}
