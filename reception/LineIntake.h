#pragma once

#include "ReleaseFraming.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

class CSerialLink;

// The bytes of one transfer, taken off the line as soon as they arrive and
// held in memory until the reception uses them: a line without flow control
// drops what its driver cannot queue, so the line is emptied even while the
// reception is held up (a box open in the window). Nothing past the
// transfer's end is ever taken: the framing bytes, then as many data bytes
// as the count says, learnt from the framing where the sender gives it.
// What is held never grows past the bound the caller gives: past it the
// bytes wait in the driver's queue, and the line's flow control (RTS) holds
// the sender.
class LineIntake {
public:
    // While the reception goes on: its bytes reach the file about as fast as
    // they are taken, so this is far more than any line brings meanwhile.
    static constexpr size_t FlowBound = 256 * 1024;
    // While the reception is held up (a box open): 24 minutes of the
    // fastest serial line.
    static constexpr size_t HeldBound = 16 * 1024 * 1024;

    // The data is `givenCount` bytes long unless the framing carries a count.
    LineIntake(CSerialLink& link, const ReleaseFraming& framing, uint32_t givenCount);
    LineIntake(const LineIntake&) = delete;
    LineIntake& operator=(const LineIntake&) = delete;

    // Reads what the line holds, without waiting, never past the transfer's
    // end, and returns how many bytes came. A read that comes back short has
    // emptied the line; a long run stops after a bounded amount, so that the
    // caller's loop keeps turning while a fast line floods it. Nothing is
    // taken once `bound` bytes are held.
    size_t Take(size_t bound = FlowBound);
    // Whether the last Take found the line flooding, so that reading again
    // at once is likely to find more; after a trickle, or an empty line, the
    // caller waits for the line first.
    bool MayHoldMore() const;
    // False once nothing more will be taken: the whole transfer is held or
    // used, the line has gone away, or the reception has ended.
    bool Wanted() const;
    // True once the line has gone away; what was taken before stays held.
    bool Gone() const { return gone; }
    // The reception has ended: nothing more is taken.
    void Close() { closed = true; }

    // The bytes taken and not yet used, in arrival order.
    std::span<const unsigned char> Held() const;
    // Of those, the data bytes: none while a framing byte is still held.
    std::span<const unsigned char> HeldData() const;
    void Use(size_t count);
    // Every byte taken since the reception began.
    uint64_t Taken() const { return taken; }

private:
    uint64_t FramingLength() const;
    uint64_t End() const;
    void LearnCount();
    unsigned char* RoomFor(size_t count);

    CSerialLink& link;
    const ReleaseFraming& framing;
    // The data byte count, once known.
    uint64_t dataCount = 0;
    bool countKnown = false;
    CountField countBytes{};
    // Bytes taken and used since the reception began.
    uint64_t taken = 0;
    uint64_t used = 0;
    bool gone = false;
    bool closed = false;
    size_t lastTake = 0;

    std::unique_ptr<unsigned char[]> storage;
    size_t capacity = 0;
    size_t begin = 0;
    size_t end = 0;
};
