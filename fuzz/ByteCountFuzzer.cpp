// Feeds arbitrary field texts to the byte-count reader. It must never
// crash, must give the same answer for the same text, and must agree with
// the rules written plainly.
#include "ByteCountReading.h"
#include "StraightforwardReading.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

std::string Shown(const std::optional<int32_t>& reading)
{
    return reading ? std::to_string(*reading) : "no number";
}

void Require(bool holds, const char* rule, const std::optional<int32_t>& got,
             const std::optional<int32_t>& expected)
{
    if (holds)
        return;
    std::fprintf(stderr, "%s: read %s, expected %s\n", rule, Shown(got).c_str(),
                 Shown(expected).c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<int32_t> reading = ReadByteCount(text);
    const std::optional<int32_t> again = ReadByteCount(text);
    Require(again == reading, "the same text read twice differs", again, reading);
    const std::optional<int32_t> expected = StraightforwardReading(text);
    Require(reading == expected, "disagrees with the plain rules", reading, expected);
    return 0;
}
