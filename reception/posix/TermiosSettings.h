#pragma once

#include "LineSettings.h"

#include <cstdint>
#include <optional>
#include <string>
#include <termios.h>

// The new line settings for a reception: the old record with the line speed
// and RTS handling changed, made raw, and every framing setting kept.
// Empty when the speed is not one a serial port offers.
std::optional<termios> ConfigureLine(const termios& old, uint32_t baudRate,
                                     const std::string& interfaceName);
// Whether the settings read back after a change hold what the change asked
// for: tcsetattr succeeds as soon as any one part of a change took.
bool SettingsTook(const termios& wanted, const termios& actual);
// The record in our own words.
LineSettings SettingsOf(const termios& line);
