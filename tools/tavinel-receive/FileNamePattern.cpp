/*
 * Checks and expands file name patterns, and finds a free name by trying to create one. A pattern
 * has to pass CheckFileNamePattern before the other functions use it: expansion copies an unknown
 * brace as plain text, and ReserveNextFile needs {n} to make each try a different name, or a taken
 * name would be tried for ever.
 */
#include "FileNamePattern.h"

#include "SystemError.h"

#include <array>
#include <string_view>

namespace {

constexpr std::string_view NumberField = "{n}";
constexpr std::string_view DateField = "{date}";
constexpr std::string_view TimeField = "{time}";
constexpr std::array<std::string_view, 3> Fields{NumberField, DateField, TimeField};

std::string LocalTime(std::time_t when, const char* format)
{
    std::tm parts{};
    localtime_r(&when, &parts);
    char text[32];
    const size_t length = std::strftime(text, sizeof text, format, &parts);
    return std::string(text, length);
}

// The field that starts at `position`, or an empty view.
std::string_view FieldAt(const std::string& pattern, size_t position)
{
    // A position past the end would make substr throw. Near the end it just gives a shorter piece,
    // which equals no field.
    for (std::string_view field : Fields)
        if (std::string_view(pattern).substr(position, field.size()) == field)
            return field;
    return {};
}

} // namespace

std::string CheckFileNamePattern(const std::string& pattern)
{
    bool hasNumber = false;
    for (size_t position = 0; position < pattern.size(); ++position) {
        // Only an opening brace must begin a field; a lone closing brace is an ordinary character
        // of the name.
        if (pattern[position] != '{')
            continue;
        const std::string_view field = FieldAt(pattern, position);
        if (field.empty())
            return "'" + pattern.substr(position) + "' is none of {n}, {date} and {time}";
        hasNumber = hasNumber || field == NumberField;
        position += field.size() - 1;
    }
    if (!hasNumber)
        return "it has no {n}, the file's number, which keeps every name new";
    return {};
}

std::string ExpandFileNamePattern(const std::string& pattern, uint64_t number, std::time_t when)
{
    std::string name;
    for (size_t position = 0; position < pattern.size(); ++position) {
        const std::string_view field = FieldAt(pattern, position);
        if (field == NumberField)
            name += std::to_string(number);
        else if (field == DateField)
            name += LocalTime(when, "%Y-%m-%d");
        else if (field == TimeField)
            name += LocalTime(when, "%H%M%S");
        else
            name += pattern[position];
        // The loop's own step adds the last character: {n} at 0 moves to 2 here, then to 3.
        position += field.empty() ? 0 : field.size() - 1;
    }
    return name;
}

std::optional<ReservedFile> ReserveNextFile(const std::string& pattern, uint64_t& number, std::time_t when,
                                            DestinationFile& file)
{
    for (;; ++number) {
        const std::optional<ReservedFile> reserved =
            ReserveFile(ExpandFileNamePattern(pattern, number, when), file);
        // Only a taken name leads to the next number. Another error would meet every number alike,
        // so it ends the search.
        if (!reserved && NameTaken(LastSystemError()))
            continue;
        // With 1 and 2 taken, 3 is created and the next call starts at 4.
        if (reserved)
            ++number;
        return reserved;
    }
}
