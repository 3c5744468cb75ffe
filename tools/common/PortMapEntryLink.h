#pragma once

#include <string>

// Points the port map entry COMn at `target`, creating the map's folders if
// needed. The link is made aside and renamed over the entry, so that a
// receiver never finds the entry missing or half made. False with the reason
// in `problem`; the entry is then as it was.
bool PointPortMapEntry(const std::string& comName, const std::string& target, std::string& problem);
