#pragma once

// What a tool needs to know of the terminal its output goes to, by the C
// library's descriptor.

inline constexpr int StandardError = 2;

// Whether `descriptor` is a terminal (on Windows a console).
bool IsTerminal(int descriptor);
// The terminal's width; 0 when it is not a terminal or does not say.
unsigned TerminalColumns(int descriptor);
