/*
 * Makes a fresh folder for a test through mkdtemp and deletes it with its contents on destruction.
 * TempPortMap also gives its folder to configHome, which is declared after the folder string and
 * so is built from a finished path.
 */
#include "TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace {

std::string MakeTempFolder(const std::filesystem::path& base = std::filesystem::temp_directory_path())
{
    std::string pattern = (base / "tavinel-test-XXXXXX").string();
    // mkdtemp writes over the six X's in place, so pattern holds the real path once the call
    // succeeds.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    return pattern;
}

} // namespace

TempPortMap::TempPortMap() : folder(MakeTempFolder()), configHome("XDG_CONFIG_HOME", folder)
{
    std::filesystem::create_directories(folder + "/tavinel/ports");
}

TempPortMap::~TempPortMap()
{
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

std::string TempPortMap::EntryPath(const std::string& comName) const
{
    return folder + "/tavinel/ports/" + comName;
}

void TempPortMap::Point(const std::string& comName, const std::string& target)
{
    const std::filesystem::path entry = EntryPath(comName);
    std::error_code ignored;
    // create_symlink fails on a name already taken, so the old entry goes first.
    std::filesystem::remove(entry, ignored);
    std::filesystem::create_symlink(target, entry);
}

TempFolder::TempFolder() : folder(MakeTempFolder()) {}

TempFolder::TempFolder(const std::string& base) : folder(MakeTempFolder(base)) {}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
