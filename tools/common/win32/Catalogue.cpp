#include "Translation.h"

#include <clocale>
#include <windows.h>

// Debian's MinGW-w64 has no gettext: on Windows the tools speak English.
namespace Translation {

void Start()
{
    // Numbers as a script reads them, whatever the language.
    std::setlocale(LC_NUMERIC, "C");
    // File names are UTF-8 in our texts; the console shows them as such.
    SetConsoleOutputCP(CP_UTF8);
}

const char* Tr(const char* english)
{
    return english;
}

} // namespace Translation
