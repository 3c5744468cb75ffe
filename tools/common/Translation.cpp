#include "Translation.h"

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <libintl.h>
#include <vector>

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

std::string Fill(const std::string& text, std::initializer_list<std::string> values)
{
    const std::vector<std::string> given(values);
    std::string filled;
    for (size_t i = 0; i < text.size(); ++i) {
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        const size_t index = static_cast<size_t>(next - '1');
        if (text[i] == '%' && next >= '1' && next <= '9' && index < given.size()) {
            filled += given[index];
            ++i;
        } else {
            filled += text[i];
        }
    }
    return filled;
}

} // namespace Translation
