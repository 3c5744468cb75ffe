#include "TemplateFill.h"

namespace {

// A placeholder's name: capitals and underscores, as CMake's own are written.
bool IsNameCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || c == '_';
}

// The length of the name starting at `from` and closed by '@'; 0 where none is.
size_t NameLength(const std::string& text, size_t from)
{
    size_t end = from;
    while (end < text.size() && IsNameCharacter(text[end]))
        ++end;
    return end > from && end < text.size() && text[end] == '@' ? end - from : 0;
}

} // namespace

FilledTemplate FillTemplate(const std::string& text, const SurfaceWordMap& words)
{
    FilledTemplate filled;
    size_t at = 0;
    for (size_t sign = text.find('@'); sign != std::string::npos; sign = text.find('@', at)) {
        const size_t length = NameLength(text, sign + 1);
        if (length == 0) {
            filled.text.append(text, at, sign + 1 - at);
            at = sign + 1;
            continue;
        }
        const std::string name = text.substr(sign + 1, length);
        filled.text.append(text, at, sign - at);
        const auto found = words.find(name);
        if (found == words.end()) {
            filled.unknown.push_back(name);
            filled.text += "@" + name + "@";
        } else {
            filled.text += found->second;
        }
        at = sign + length + 2;
    }
    filled.text.append(text, at);
    return filled;
}
