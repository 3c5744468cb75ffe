#pragma once

#include <QString>

// A string of the program's string table (resources/strings/strings.json) by its
// number; empty when there is none.
QString LoadResourceString(int id);
