/*
 * Declares functions that return the messages as strings, so the caller chooses the stream. They
 * look nothing up: what they say of a device or a route comes from the structures and flags passed
 * in.
 */
#pragma once

#include "DeviceAccess.h"
#include "PortName.h"
#include "SerialDevices.h"

#include <string>
#include <vector>

// Everything tavinel-port tells its user but what every tool says alike,
// which is in ToolTexts.h.
namespace PortText {

std::string Usage();

// Refused command lines.
std::string NoCommand();
std::string UnknownCommand(const std::string& word);
// `command` must be a known one: any but map and unmap is said to take no arguments.
std::string WrongArgumentCount(const std::string& command);
std::string BadComName(const std::string& word);

// list
std::string DeviceHeading(const SerialDevice& device);
// `pseudoTerminal` counts only when `present` is true.
std::string MapTargetHeading(const std::string& target, bool present, bool pseudoTerminal);
std::string MappedTo(const std::vector<std::string>& comNames);
std::string NotMapped(const std::string& path);
std::string SystemConsole();
std::string Access(const DeviceAccess& access);
// `paths` must not be empty, as the sentence names them.
std::string WithoutUart(const std::vector<std::string>& paths);
std::string NoDevice();

// show
std::string RouteLine(const PortRoute& route, const std::string& product, bool noUart);

// map and unmap; `error` is an errno value.
std::string NoSuchDevice(const std::string& path);
std::string NotADevice(const std::string& path);
std::string StableNameUsed(const std::string& given, const std::string& stable);
std::string EntryNotALink(const std::string& entry);
std::string EntryFailure(const std::string& entry, const std::string& reason);
// `previous` is empty when the name had no entry before.
std::string Mapped(const std::string& com, const std::string& target, const std::string& previous);
// Does not test mayOpen: to be called only when it is false.
std::string AccessWarning(const DeviceAccess& access);
std::string NotMappedBefore(const std::string& com, const std::string& builtIn);
std::string Unmapped(const std::string& com, const std::string& builtIn);

} // namespace PortText
