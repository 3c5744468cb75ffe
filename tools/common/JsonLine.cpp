/*
 * Builds a JSON object as text: each typed method renders its value and hands it to Field, which
 * appends name and value to one string, and Get puts the braces around it. Names and texts pass
 * through Quoted, which relies on Utf8Length to tell valid sequences from stray bytes. Repeated
 * names are not merged; both fields are kept.
 */
#include "JsonLine.h"

#include <cstdio>

namespace {

// The length of the UTF-8 sequence at `at`, or 0 when it is not one.
size_t Utf8Length(const std::string& text, size_t at)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    size_t length = 0;
    // These bounds hold for the second byte only; later ones range from 0x80 to 0xBF. The narrower
    // bounds shut out overlong forms, surrogates and code points above U+10FFFF: ED A0 80 fails
    // because A0 is above 9F.
    unsigned char lowest = 0x80;
    unsigned char highest = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        lowest = lead == 0xE0 ? 0xA0 : 0x80;
        highest = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        lowest = lead == 0xF0 ? 0x90 : 0x80;
        highest = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is invalid, and this check keeps the loop from
    // reading past it.
    if (at + length > text.size())
        return 0;
    for (size_t i = 1; i < length; ++i) {
        const unsigned char next = byte(at + i);
        if (next < (i == 1 ? lowest : 0x80) || next > (i == 1 ? highest : 0xBF))
            return 0;
    }
    return length;
}

std::string Quoted(const std::string& text)
{
    std::string json = "\"";
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const size_t length = Utf8Length(text, i);
            json += length ? text.substr(i, length) : "\\ufffd";
            i += length ? length : 1;
            continue;
        }
        if (c == '"' || c == '\\') {
            json += '\\';
            json += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            json += escaped;
        } else {
            json += static_cast<char>(c);
        }
        ++i;
    }
    return json + "\"";
}

} // namespace

JsonLine& JsonLine::Text(const std::string& name, const std::string& value)
{
    Field(name, Quoted(value));
    return *this;
}

JsonLine& JsonLine::TextOrNull(const std::string& name, const std::optional<std::string>& value)
{
    Field(name, value ? Quoted(*value) : "null");
    return *this;
}

JsonLine& JsonLine::Number(const std::string& name, uint64_t value)
{
    Field(name, std::to_string(value));
    return *this;
}

JsonLine& JsonLine::Number(const std::string& name, std::optional<int64_t> value)
{
    Field(name, value ? std::to_string(*value) : "null");
    return *this;
}

JsonLine& JsonLine::Decimal(const std::string& name, double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    Field(name, text);
    return *this;
}

JsonLine& JsonLine::Flag(const std::string& name, bool value)
{
    Field(name, value ? "true" : "false");
    return *this;
}

std::string JsonLine::Get() const
{
    return "{" + fields + "}";
}

void JsonLine::Field(const std::string& name, const std::string& json)
{
    // The value arrives as finished JSON and is not escaped again; only the name is quoted here.
    fields += (fields.empty() ? "" : ", ") + Quoted(name) + ": " + json;
}
