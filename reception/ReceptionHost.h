#pragma once

#include "ReleaseFraming.h"
#include "ReceptionResult.h"

#include <cstdint>
#include <span>

class CSerialLink;
class LineIntake;

// What a reception needs of the window that runs it, beyond its settings.
// The reception tells it what happens, as values; the host chooses the words.
// The receiver window implements it; the command-line receiver, tests and
// the benchmarks implement it with small hosts.
class ReceptionHost {
public:
    virtual ~ReceptionHost() = default;

    // Each phase as it begins; the reception drains messages after each.
    virtual void PortOpening() = 0;
    virtual void SenderAwaited(const ReleaseFraming& release) = 0;
    virtual void CountAwaited() = 0;
    // The count a sender sent, once its last byte came.
    virtual void CountReceived(uint32_t count) = 0;
    virtual void DataAwaited(uint32_t count) = 0;
    // Data byte number `sequence` is about to be received: shown at every
    // multiple of the progress step.
    virtual void ProgressStep(uint64_t sequence, uint32_t count) = 0;
    // How it ended, told when the user is to see it: a port or file that did
    // not open, and a failed write, before ResetControls (the box that says
    // why comes while the controls are still locked); every other ending
    // after it.
    virtual void Ended(const ReceptionResult& result) = 0;

    virtual void DrainMessages() = 0;
    // Blocks, without using the processor, until a window event or input on
    // the port (bytes or a hang-up) arrives.
    virtual void WaitForInputOrEvent() = 0;
    // Called once the reception is ready for the sender's bytes, and good
    // until ResetControls. A host whose loop may run other work meanwhile (a
    // window's boxes and menus, which hold the reception up) takes the
    // line's bytes into `intake` whenever that loop runs, and returns true.
    // Any other returns false; the reception then reads the line itself.
    virtual bool WatchLine(LineIntake&) { return false; }
    virtual bool Running() const = 0;
    virtual void ResetControls() = 0;
    virtual CSerialLink& Link() = 0;

    // Each run of data bytes as it lands in the destination file, in file
    // order and only as far as the write went, so that a host can follow
    // the file's contents (its checksum, say) without reading it back.
    virtual void DataWritten(std::span<const unsigned char>) {}
};
