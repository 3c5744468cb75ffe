#pragma once

#include "PortName.h"

#include <string>

// What every tool says in the same words: its version, its refusals of a
// command line, and the options that the sender and the receiver share.
namespace ToolText {

// 'text', the way every tool quotes what the user gave.
std::string Quoted(const std::string& text);

std::string Version(const char* program);
std::string TryHelp(const char* program);
// A failure or a refused command line as the user reads it.
std::string Error(const char* program, const std::string& message);
// A refused command line and where to read how it goes, as whole lines.
std::string Refusal(const char* program, const std::string& message);

// Refused command lines.
std::string UnknownOption(const std::string& word);
std::string MissingValue(const std::string& word);
std::string MissingRelease();
std::string UnknownRelease(const std::string& value);
std::string BadSpeed(const std::string& value);
std::string BadInterface(const std::string& value);

// A COM name whose route the port map cannot give (PortRoute::error): an
// entry that cannot be read, or one left by a simulated line's sender that
// is gone.
std::string RouteFailure(const PortRoute& route);

} // namespace ToolText
