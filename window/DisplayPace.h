#pragma once

#include <chrono>

// How often both windows show a progress count: four times a second, enough
// for a person to follow it. A fast line brings a progress step every few
// microseconds, and even a serial line's ten or so a second would cost more
// to paint than to receive. Only the counts are paced: each phase's text is
// painted as it comes.
namespace DisplayPace {
inline constexpr std::chrono::milliseconds Frame{250};
// A value left waiting is shown by the next one that comes once the frame is
// over; a timer, a wake-up of its own, stands in only when none comes this
// much later.
inline constexpr std::chrono::milliseconds Late{100};
} // namespace DisplayPace
