#pragma once

#include "LinePace.h"
#include "ReceiveOptions.h"
#include "ReceptionHost.h"
#include "SerialLink.h"
#include "Sha256.h"

#include <chrono>
#include <optional>
#include <string>

class StatusDisplay;
class StopSignals;

// The reception's host without a window: the settings come from the command
// line, the status goes to a StatusDisplay, and the wait sleeps on the port,
// its node watch and the stop signals together, until a time-out if one was asked for.
class CommandLineHost : public ReceptionHost {
public:
    using Clock = std::chrono::steady_clock;

    enum class StopReason { None, Signal, WaitTimeout, StallTimeout };

    // `waitDeadline`: when to give up if no byte has come by then.
    CommandLineHost(const ReceiveOptions& options, std::optional<Clock::time_point> waitDeadline,
                    StopSignals& signals, StatusDisplay& display);

    void PortOpening() override;
    void SenderAwaited(const ReleaseFraming& release) override;
    void CountAwaited() override;
    void CountReceived(uint32_t count) override;
    void DataAwaited(uint32_t count) override;
    void ProgressStep(uint64_t sequence, uint32_t count) override;
    void Ended(const ReceptionResult& result) override;

    void DrainMessages() override;
    void WaitForInputOrEvent() override;
    bool WatchLine(LineIntake& intake) override;
    bool Running() const override;
    void ResetControls() override;
    CSerialLink& Link() override;
    void DataWritten(std::span<const unsigned char> bytes) override;

    // Why the reception was stopped, once RunReception has returned.
    StopReason Stopped() const { return stopReason; }
    int StopSignal() const { return stopSignal; }
    // From the first byte to the end.
    double Seconds() const;
    // The SHA-256 of the data bytes written to the file, for the summary.
    std::string WrittenSha256() const { return written.HexDigestSoFar(); }

private:
    std::optional<Clock::time_point> Deadline() const;
    void NoteInput(Clock::time_point when);
    void NoteSignal(int signal);
    void ShowLine(const std::string& text);
    void ShowProgress(uint64_t sequence, uint32_t count);
    void NoteLook(Clock::time_point now);

    const ReceiveOptions& options;
    std::optional<Clock::time_point> waitDeadline;
    StopSignals& signals;
    StatusDisplay& display;
    CSerialLink link;
    Sha256 written;

    bool openingShown = true;
    StopReason stopReason = StopReason::None;
    int stopSignal = 0;
    uint64_t tenthShown = 0;
    std::optional<Clock::time_point> firstInput;
    Clock::time_point lastInput{};
    Clock::time_point ended{};
    Clock::time_point nextSignalLook{};
    bool justWaited = false;
    // Read, not watched: the reception takes its bytes after each wait, and
    // the pace tells whether the next wait is for the port or for a tick.
    const LineIntake* intake = nullptr;
    LinePace pace;
    uint64_t takenSeen = 0;
};
