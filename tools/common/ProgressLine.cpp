/*
 * Tries the texts in turn: one that leaves room for the smallest bar gets a bar, one that merely
 * fits is returned bare, and if none fits the last is cut.
 */
#include "ProgressLine.h"

#include <algorithm>

namespace {

// The bar's width in characters, and its brackets and the space after.
constexpr size_t MinimumBar = 10;
constexpr size_t LargestBar = 30;
constexpr size_t BarFrame = 3;

} // namespace

std::string FitProgressLine(uint64_t done, uint64_t total, const std::vector<std::string>& texts,
                            unsigned columns)
{
    const size_t room = columns > 0 ? columns - 1 : 0;
    for (const std::string& text : texts) {
        if (text.size() + BarFrame + MinimumBar <= room) {
            const size_t width = std::min(LargestBar, room - text.size() - BarFrame);
            // Capping done at total keeps width - filled from wrapping. With 40 columns and a
            // 20-character text, room is 39 and the bar 16 wide; 50 of 100 fills 8.
            const size_t filled = total == 0 ? width : static_cast<size_t>(std::min(done, total) * width / total);
            return "[" + std::string(filled, '#') + std::string(width - filled, '.') + "] " + text;
        }
        if (text.size() <= room)
            return text;
    }
    return texts.empty() ? std::string() : texts.back().substr(0, room);
}

std::string Percentage(uint64_t done, uint64_t total)
{
    return std::to_string(total == 0 ? 100 : std::min(done, total) * 100 / total) + "%";
}
