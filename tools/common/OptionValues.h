#pragma once

#include "ReceptionSettings.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// How every tool reads the values its options share, so that a value one
// tool takes the others take too.

// A speed of the table, in decimal digits: "9600", "09600".
std::optional<uint32_t> ReadLineSpeed(const std::string& text);
// A release as the senders number it: "1.8".
std::optional<ProtocolVariant> ReadRelease(const std::string& text);
// "FXI" or "SB 87", exactly so written.
std::optional<LineInterface> ReadInterface(const std::string& text);
// A port: a COM name, in any case ("com3" is "COM3"), or a device path;
// empty is no port.
std::optional<std::string> ReadPortName(const std::string& text);

// "a, b or c", in the run's language.
std::string Listed(const std::vector<std::string>& items);
// "115200, 57600, ... or 4800", "1.8, 1.7 or 1.6" and "FXI or "SB 87"", for
// help texts and refusals.
std::string SpeedList();
std::string ReleaseList();
std::string InterfaceList();
// "COM1, COM2, COM3 or COM4".
std::string ComNameList();
// "1.8|1.7|1.6", for a usage line.
std::string ReleaseChoices();
