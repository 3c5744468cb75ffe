/*
 * Builds random transfers and works out the progress steps a receiver should show for them.
 * DrawCount picks a size, DrawTransfer fills the framing, data and trailing bytes, and DrawPauses
 * picks offsets into the sequence that Line joins. The draws come from the caller's generator, so
 * adding or reordering one changes what a seed yields.
 */
#include "Transfer.h"

#include "ReceptionStatus.h"
#include "TestFramer.h"

#include <algorithm>

namespace {

constexpr uint32_t ProgressStep = 1024;

std::vector<unsigned char> RandomBytes(Draw& draw, size_t count)
{
    std::vector<unsigned char> bytes(count);
    for (unsigned char& byte : bytes)
        byte = static_cast<unsigned char>(draw.Between(0, 255));
    return bytes;
}

} // namespace

std::vector<unsigned char> Transfer::Line() const
{
    std::vector<unsigned char> bytes = framing;
    bytes.insert(bytes.end(), data.begin(), data.end());
    bytes.insert(bytes.end(), trailing.begin(), trailing.end());
    return bytes;
}

std::string Transfer::Describe() const
{
    const char* release = variant == ProtocolVariant::Tavinel18 ? "1.8"
        : variant == ProtocolVariant::Tavinel17                 ? "1.7"
                                                                : "1.6";
    return "release " + std::string(release)
        + ", " + std::to_string(count) + " data bytes, " + std::to_string(trailing.size())
        + " trailing";
}

uint32_t DrawCount(Draw& draw)
{
    const uint64_t kind = draw.Between(1, 10);
    if (kind == 1)
        return 0;
    if (kind <= 3)
        return static_cast<uint32_t>(draw.Between(1, 40));
    // Within two of a multiple of the step: 1022 to 1026 around the first, up to 4098 around the
    // fourth.
    if (kind <= 7)
        return static_cast<uint32_t>(draw.Between(1, 4) * ProgressStep + draw.Between(0, 4) - 2);
    return static_cast<uint32_t>(draw.Between(1, 5000));
}

Transfer DrawTransfer(Draw& draw, ProtocolVariant variant, uint32_t count)
{
    Transfer transfer;
    transfer.variant = variant;
    transfer.count = count;
    transfer.framing = TestFraming(variant, count, RandomBytes(draw, TestLeadingByteCount(variant)));
    transfer.data = RandomBytes(draw, count);
    transfer.trailing = RandomBytes(draw, draw.Between(0, 20));
    return transfer;
}

std::vector<size_t> DrawPauses(Draw& draw, const Transfer& transfer)
{
    const size_t framing = transfer.framing.size();
    std::vector<size_t> places;
    for (size_t leading = 1; leading <= framing; ++leading)
        places.push_back(leading);
    for (uint64_t step = ProgressStep; step <= transfer.count; step += ProgressStep) {
        places.push_back(framing + step - 1);
        places.push_back(framing + step);
    }
    if (transfer.count > 0)
        places.push_back(framing + transfer.count - 1);
    places.push_back(framing + transfer.count);

    std::vector<size_t> pauses;
    for (size_t place : places)
        if (draw.Chance(40))
            pauses.push_back(place);
    // Sorted because the sender finds its next pause by binary search. With 3 framing bytes and
    // 1024 data bytes, 1026 and 1027 are each listed twice, as the sides of a step and as the end
    // of the data, so duplicates can be drawn.
    std::sort(pauses.begin(), pauses.end());
    pauses.erase(std::unique(pauses.begin(), pauses.end()), pauses.end());
    return pauses;
}

std::vector<std::string> ExpectedSteps(uint64_t received, uint32_t count)
{
    std::vector<std::string> steps;
    // A step counts one byte early: 1023 of 2000 received already gives the 1024 step. The cap at
    // `count` means that 1023 of 1023 gives none.
    const uint64_t last = std::min<uint64_t>(received + 1, count);
    for (uint64_t step = ProgressStep; step <= last; step += ProgressStep)
        steps.push_back(ProgressStatus(step, count));
    return steps;
}
