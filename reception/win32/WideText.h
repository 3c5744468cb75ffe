#pragma once

#include <string>

// Windows' own calls take UTF-16; our texts are UTF-8.
std::wstring WideText(const std::string& text);
std::string Utf8Text(const std::wstring& text);
