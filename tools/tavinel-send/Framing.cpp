/*
 * Holds what differs between the releases on the line: their framing bytes, default speed and size
 * limits. The transfer length is derived from the framing itself, so the two cannot disagree.
 */
#include "Framing.h"

namespace {

// The receiver discards the leading bytes whatever they hold; 0x55 alternates
// every bit, which makes it easy to spot on a scope.
constexpr unsigned char LeadingByte = 0x55;

} // namespace

const char* ReleaseNumber(Release release)
{
    switch (release) {
    case Release::Tavinel18: return "1.8";
    case Release::Tavinel17: return "1.7";
    case Release::Tavinel16: return "1.6";
    }
    return "";
}

uint32_t DefaultSpeed(Release release)
{
    return release == Release::Tavinel16 ? 38400 : 115200;
}

std::vector<unsigned char> FramingHeader(Release release, uint32_t count)
{
    switch (release) {
    case Release::Tavinel18:
        // Lowest byte first: a count of 1000, which is 0x3E8, goes out as 55 E8 03 00 00.
        return {LeadingByte, static_cast<unsigned char>(count), static_cast<unsigned char>(count >> 8),
                static_cast<unsigned char>(count >> 16), static_cast<unsigned char>(count >> 24)};
    case Release::Tavinel17:
        return {LeadingByte};
    case Release::Tavinel16:
        return {LeadingByte, LeadingByte};
    }
    return {};
}

uint64_t TransferLength(Release release, uint64_t dataBytes)
{
    // The header's size does not depend on the count, so 0 will do: 1000 data bytes make 1005 for
    // 1.8 and 1002 for 1.6.
    return FramingHeader(release, 0).size() + dataBytes;
}

SizeVerdict CheckFileSize(Release release, uint64_t size, bool allowLarge)
{
    if (size > Count32Limit)
        return SizeVerdict::OverCount32;
    if (release != Release::Tavinel18 && size > DialogCountLimit && !allowLarge)
        return SizeVerdict::OverDialogLimit;
    return SizeVerdict::Fits;
}
