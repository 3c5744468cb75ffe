/*
 * Puts values into the numbered places of a message in one pass, so a %1 inside a value stays as
 * it is.
 */
#include "Translation.h"

#include <vector>

namespace Translation {

std::string Fill(const std::string& text, std::initializer_list<std::string> values)
{
    const std::vector<std::string> given(values);
    std::string filled;
    for (size_t i = 0; i < text.size(); ++i) {
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        const size_t index = static_cast<size_t>(next - '1');
        // With two values, %2 takes given[1], while %3 and %0 stay in the text as written.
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
