#pragma once

#include <cstdint>
#include <span>
#include <string>

class CSerialLink;
class LineIntake;

// What a reception needs of the window that runs it, beyond its settings.
// The receiver window implements it; tests and the benchmark implement it
// with small hosts.
class ReceptionHost {
public:
    virtual ~ReceptionHost() = default;

    virtual void SetStatusText(const std::string& text) = 0;
    virtual void SetByteCountText(const std::string& text) = 0;
    virtual void SetProgressRange(uint32_t upper) = 0;
    virtual void SetProgressPosition(uint32_t position) = 0;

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

    // A destination file error, shown to the user before the controls reset.
    virtual void ShowFileError(const std::string& message) = 0;
    // Why the port or the destination did not open, beside the status text
    // that says it did not; empty when a new reception starts.
    virtual void ShowFailureReason(const std::string& reason) = 0;

    // Each run of data bytes as it lands in the destination file, in file
    // order and only as far as the write went, so that a host can follow
    // the file's contents (its checksum, say) without reading it back.
    virtual void DataWritten(std::span<const unsigned char>) {}
};
