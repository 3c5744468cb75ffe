#pragma once

#include <string>
#include <vector>

// The string table's entry `id`; empty when there is none.
std::wstring LoadResourceString(int id);
// A control's strings are numbered from its id times 16: a list's items, in
// its template's order, from there on, its description at 15.
std::vector<std::wstring> ListItems(int controlId);
std::wstring ControlDescription(int controlId);
