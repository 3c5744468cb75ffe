#include "ToolTexts.h"

#include "OptionValues.h"

#include "ProjectVersion.h"

namespace ToolText {

std::string Quoted(const std::string& text)
{
    return "'" + text + "'";
}

std::string Version(const char* program)
{
    return ProjectVersion::VersionLine(program) + "\n";
}

std::string TryHelp(const char* program)
{
    return std::string("Try '") + program + " --help'.";
}

std::string Error(const char* program, const std::string& message)
{
    return program + (": " + message);
}

std::string Refusal(const char* program, const std::string& message)
{
    return Error(program, message) + "\n" + TryHelp(program) + "\n";
}

std::string UnknownOption(const std::string& word)
{
    return "unknown option " + Quoted(word);
}

std::string MissingValue(const std::string& word)
{
    return "option " + Quoted(word) + " needs a value";
}

std::string MissingRelease()
{
    return "--release is required: " + ReleaseList();
}

std::string UnknownRelease(const std::string& value)
{
    return "unknown release " + Quoted(value) + ": use " + ReleaseList();
}

std::string BadSpeed(const std::string& value)
{
    return "unsupported speed " + Quoted(value) + ": use " + SpeedList();
}

std::string BadInterface(const std::string& value)
{
    return "unknown interface " + Quoted(value) + ": use FXI or \"SB 87\"";
}

} // namespace ToolText
