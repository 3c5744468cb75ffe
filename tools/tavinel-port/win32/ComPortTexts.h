#pragma once

#include "ComPorts.h"

#include <string>

// What tavinel-port says on Windows, where it only lists the COM ports:
// there the COM names are Windows' own, and there is no port map.
namespace ComPortText {

std::string Usage();
std::string NoCommand();
std::string UnknownCommand(const std::string& word);
std::string WrongArgumentCount(const std::string& command);
// map, unmap and show, which are Linux's own.
std::string NoPortMap(const std::string& command);

// list
std::string PortLine(const ComPort& port);
std::string NoPort();

} // namespace ComPortText
