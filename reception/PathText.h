#pragma once

#include <filesystem>
#include <string>

// Our paths are UTF-8 texts on every system: made into a path, and back,
// as such, where Windows would read a narrow text in the user's code page.
inline std::filesystem::path PathOf(const std::string& text)
{
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

inline std::string TextOf(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}
