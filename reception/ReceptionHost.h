#pragma once

#include <cstdint>
#include <string>

class CSerialLink;

// What a reception needs of the window that runs it. The receiver window
// implements it; tests and the benchmark implement it with small hosts.
class ReceptionHost {
public:
    virtual ~ReceptionHost() = default;

    virtual int SpeedSelection() const = 0;
    virtual int InterfaceSelection() const = 0;
    virtual int VariantSelection() const = 0;
    virtual std::string PortText() const = 0;
    virtual std::string PathText() const = 0;
    virtual void SetDestinationPath(const std::string& path) = 0;
    virtual int32_t ByteCount() const = 0;
    virtual uint32_t LineSpeed(int speedIndex) const = 0;

    virtual void SetStatusText(const std::string& text) = 0;
    virtual void SetByteCountText(const std::string& text) = 0;
    virtual void SetProgressRange(uint32_t upper) = 0;
    virtual void SetProgressPosition(uint32_t position) = 0;

    virtual void DrainMessages() = 0;
    // Blocks, without using the processor, until a window event or input on
    // the port (bytes or a hang-up) arrives.
    virtual void WaitForInputOrEvent() = 0;
    virtual bool Running() const = 0;
    virtual void ResetControls() = 0;
    virtual CSerialLink& Link() = 0;

    // A destination file error, shown to the user before the controls reset.
    virtual void ShowFileError(const std::string& message) = 0;
};
