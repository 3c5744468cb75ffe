#include "LineIntake.h"

#include "SerialLink.h"

#include <algorithm>
#include <cstring>

namespace {

// One read: more than a terminal's input queue holds.
constexpr size_t ReadSize = 64 * 1024;
// What one Take reads at most before it lets its caller go on.
constexpr size_t TakeLimit = 4 * ReadSize;
// More than the fastest serial line brings in a tenth of a second: a Take
// that finds this much finds a flood.
constexpr size_t FloodTake = 2048;

} // namespace

LineIntake::LineIntake(CSerialLink& link, const ReleaseFraming& framing, uint32_t givenCount)
    : link(link), framing(framing), dataCount(framing.countFollows ? 0 : givenCount),
      countKnown(!framing.countFollows)
{
}

size_t LineIntake::Take(size_t bound)
{
    size_t got = 0;
    while (Wanted() && got < TakeLimit && Held().size() < bound) {
        const size_t room = std::min(ReadSize, bound - Held().size());
        const size_t asked = static_cast<size_t>(std::min<uint64_t>(room, End() - taken));
        const size_t read = link.ReadWaiting(RoomFor(asked), asked);
        if (read == 0) {
            gone = link.Gone();
            break;
        }
        end += read;
        taken += read;
        got += read;
        LearnCount();
        if (read < asked)
            break;
    }
    lastTake = got;
    return got;
}

bool LineIntake::MayHoldMore() const
{
    return lastTake >= FloodTake;
}

bool LineIntake::Wanted() const
{
    return !closed && !gone && taken < End();
}

std::span<const unsigned char> LineIntake::Held() const
{
    return {storage.get() + begin, end - begin};
}

std::span<const unsigned char> LineIntake::HeldData() const
{
    const uint64_t framing = FramingLength();
    if (taken <= framing)
        return {};
    const size_t framingHeld = used < framing ? static_cast<size_t>(framing - used) : 0;
    return Held().subspan(framingHeld);
}

void LineIntake::Use(size_t count)
{
    begin += count;
    used += count;
    if (begin != end)
        return;
    begin = end = 0;
    // What a held-up reception gathered goes back once it is used.
    if (capacity > 2 * FlowBound) {
        storage.reset();
        capacity = 0;
    }
}

uint64_t LineIntake::FramingLength() const
{
    return ::FramingLength(framing.variant);
}

uint64_t LineIntake::End() const
{
    return FramingLength() + dataCount;
}

// The count bytes are kept as they pass, whether or not the reception has
// used them yet: the intake needs the count to know where the data ends.
void LineIntake::LearnCount()
{
    if (countKnown)
        return;
    const size_t leading = framing.leadingBytes;
    for (uint64_t position = std::max<uint64_t>(used, leading);
         position < std::min<uint64_t>(taken, FramingLength()); ++position)
        countBytes[position - leading] = storage[begin + (position - used)];
    if (taken < FramingLength())
        return;
    dataCount = CountFrom(countBytes);
    countKnown = true;
}

unsigned char* LineIntake::RoomFor(size_t count)
{
    if (capacity - end >= count)
        return storage.get() + end;
    if (begin > 0) {
        std::memmove(storage.get(), storage.get() + begin, end - begin);
        end -= begin;
        begin = 0;
    }
    if (capacity - end < count) {
        const size_t grown = std::max(2 * capacity, end + count);
        auto larger = std::make_unique_for_overwrite<unsigned char[]>(grown);
        if (end > 0)
            std::memcpy(larger.get(), storage.get(), end);
        storage = std::move(larger);
        capacity = grown;
    }
    return storage.get() + end;
}
