#include "SenderFraming.h"

namespace {

// The receiver discards the leading bytes whatever they hold; 0x55 alternates
// every bit, which makes it easy to spot on a scope.
constexpr unsigned char LeadingByte = 0x55;

} // namespace

std::vector<unsigned char> FramingHeader(ProtocolVariant release, uint32_t count)
{
    const ReleaseFraming& framing = FramingOf(release);
    std::vector<unsigned char> header(framing.leadingBytes, LeadingByte);
    if (framing.countFollows) {
        const CountField field = CountFieldOf(count);
        header.insert(header.end(), field.begin(), field.end());
    }
    return header;
}

uint64_t TransferLength(ProtocolVariant release, uint64_t dataBytes)
{
    return FramingLength(release) + dataBytes;
}

SizeVerdict CheckFileSize(ProtocolVariant release, uint64_t size, bool allowLarge)
{
    if (size > Count32Limit)
        return SizeVerdict::OverCount32;
    if (!FramingOf(release).countFollows && size > static_cast<uint64_t>(ByteCountMaximum) && !allowLarge)
        return SizeVerdict::OverDialogLimit;
    return SizeVerdict::Fits;
}
