#include "Translation.h"

#include <clocale>

// Debian's MinGW-w64 has no gettext: on Windows the tools speak English.
namespace Translation {

void Start()
{
    // Numbers as a script reads them, whatever the language.
    std::setlocale(LC_NUMERIC, "C");
}

const char* Tr(const char* english)
{
    return english;
}

} // namespace Translation
