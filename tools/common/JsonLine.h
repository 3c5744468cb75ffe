#pragma once

#include <cstdint>
#include <optional>
#include <string>

// One JSON object on one line, for scripts: fields in the order they are
// added. Text that is not UTF-8 (a file name in another encoding) keeps its
// valid parts, each invalid byte becoming U+FFFD, since JSON holds Unicode.
class JsonLine {
public:
    JsonLine& Text(const std::string& name, const std::string& value);
    // null when there is no text.
    JsonLine& TextOrNull(const std::string& name, const std::optional<std::string>& value);
    JsonLine& Number(const std::string& name, uint64_t value);
    // null when there is no number.
    JsonLine& Number(const std::string& name, std::optional<int64_t> value);
    JsonLine& Decimal(const std::string& name, double value);
    JsonLine& Flag(const std::string& name, bool value);

    // {"name": value, ...}, without a line end.
    std::string Get() const;

private:
    void Field(const std::string& name, const std::string& json);
    std::string fields;
};
