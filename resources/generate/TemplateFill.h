#pragma once

#include "SurfaceWords.h"

#include <string>
#include <vector>

// A template's text with each @NAME@ replaced by its words. A name the words
// lack is kept in `unknown` and left as written, so that a misspelt
// placeholder fails the build instead of reaching a user.
struct FilledTemplate {
    std::string text;
    std::vector<std::string> unknown;
};
FilledTemplate FillTemplate(const std::string& text, const SurfaceWordMap& words);
