#include "Translation.h"

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <libintl.h>

namespace {

constexpr const char* Domain = "tavinel";

std::string CatalogueFolder()
{
    std::error_code unknown;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", unknown);
    if (unknown)
        return {};
    return (program.parent_path().parent_path() / "share" / "locale").string();
}

} // namespace

namespace Translation {

void Start()
{
    // LANGUAGE could name a language for the tools' texts and another for
    // the system's: the locale alone chooses.
    unsetenv("LANGUAGE");
    std::setlocale(LC_ALL, "");
    // Numbers as a script reads them, whatever the language.
    std::setlocale(LC_NUMERIC, "C");
    const std::string folder = CatalogueFolder();
    if (!folder.empty())
        bindtextdomain(Domain, folder.c_str());
    textdomain(Domain);
    // A catalogue answers the empty id with its header. Without one for this
    // language the run is English, the system's messages too.
    const bool translated = *gettext("") != '\0';
    if (!translated)
        std::setlocale(LC_MESSAGES, "C");
}

const char* Tr(const char* english)
{
    return gettext(english);
}

} // namespace Translation
