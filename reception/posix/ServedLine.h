#pragma once

#include <string>

// tavinel-send --virtual points a COM name's map entry at the pseudo-terminal
// it serves through /proc/<pid>/root/dev/pts/N, a path that exists only
// while a process of that number runs. The receiver and the sender both
// look at such an entry: the receiver must not open it once its sender has
// gone, as the number may now be another program's, with a terminal of its
// own behind the same path.

// The program that serves such lines, as /proc/<pid>/comm names it.
inline constexpr const char* ServingProgramName = "tavinel-send";

// Whether `target` is a served line's path whose sender is gone (or whose
// process number now belongs to another program).
bool LeftByGoneSender(const std::string& target);
