#include "RunReception.h"

#include "DestinationFile.h"
#include "FailureReasons.h"
#include "LineIntake.h"
#include "ReceptionHost.h"
#include "ReceptionSettings.h"
#include "ReceptionTexts.h"
#include "ReleaseFraming.h"
#include "SerialLink.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace {

// The status line and the progress move only at multiples of this count.
constexpr uint64_t ProgressStep = 1024;

enum class Outcome { Continue, Complete, Stopped, ReadFailed, WriteFailed };

std::string ProgressText(uint64_t sequence, uint32_t count)
{
    return ReceptionText::ProgressPrefix + std::to_string(sequence)
        + ReceptionText::ProgressSeparator + std::to_string(count)
        + ReceptionText::ProgressSuffix;
}

class Reception {
public:
    Reception(ReceptionHost& host, const ReceptionSettings& settings)
        : host(host), settings(settings), framing(FramingOf(settings.variant)), link(host.Link()),
          count(static_cast<uint32_t>(settings.byteCount))
    {
    }

    void Run()
    {
        host.ShowFailureReason({});
        host.SetProgressRange(100);
        host.SetProgressPosition(0);
        ShowStatus(ReceptionText::OpeningPort);

        if (!link.Open(settings.portName, LineSpeedAt(settings.speedIndex), settings.interfaceName)) {
            host.SetStatusText(ReceptionText::PortError);
            host.ShowFailureReason(PortFailureReason(link.OpenFailure()));
            host.ResetControls();
            return;
        }
        if (!file.Create(settings.destinationPath)) {
            host.SetStatusText(ReceptionText::FileCreationError);
            host.ShowFailureReason(DestinationFailureReason(settings.destinationPath, file.Error()));
            host.ResetControls();
            return;
        }
        intake.emplace(link, framing, count);
        hostTakes = host.WatchLine(*intake);
        ShowStatus(framing.waitingText);

        Outcome outcome = ReceiveFraming();
        if (outcome == Outcome::Continue)
            outcome = ReceiveData();
        End(outcome);
    }

private:
    void ShowStatus(const std::string& text)
    {
        host.SetStatusText(text);
        host.DrainMessages();
    }

    // Nothing taken yet: sleep until the port or the window has something,
    // then let the window act, as the user may have pressed Stop. A Stop
    // already handled in an earlier drain brings no new event, so the sleep
    // is skipped then. The line is read at once only while it floods; a
    // quiet line is read once per wake, after the wait.
    Outcome WaitForBytes()
    {
        for (bool waited = false;; waited = true) {
            if (intake->Held().empty() && (intake->MayHoldMore() || (waited && !hostTakes)))
                intake->Take();
            if (!intake->Held().empty())
                return Outcome::Continue;
            if (intake->Gone())
                return Outcome::ReadFailed;
            if (host.Running())
                host.WaitForInputOrEvent();
            host.DrainMessages();
            if (!host.Running())
                return Outcome::Stopped;
        }
    }

    Outcome ReceiveByte(unsigned char& byte)
    {
        const Outcome waited = WaitForBytes();
        if (waited != Outcome::Continue)
            return waited;
        byte = intake->Held().front();
        intake->Use(1);
        return Outcome::Continue;
    }

    Outcome ReceiveFraming()
    {
        unsigned char lastByte = 0;
        Outcome outcome = Outcome::Continue;
        for (size_t leading = 0; leading < framing.leadingBytes && outcome == Outcome::Continue; ++leading)
            outcome = ReceiveByte(lastByte);
        if (outcome == Outcome::Continue && framing.countFollows)
            outcome = ReceiveCount();
        return outcome;
    }

    Outcome ReceiveCount()
    {
        ShowStatus(ReceptionText::ReceivingSize);
        CountField countBytes{};
        for (unsigned char& byte : countBytes) {
            const Outcome outcome = ReceiveByte(byte);
            if (outcome != Outcome::Continue)
                return outcome;
        }
        count = CountFrom(countBytes);
        host.SetByteCountText(std::to_string(count) + ReceptionText::ReceivedCountSuffix);
        host.DrainMessages();
        return Outcome::Continue;
    }

    // Writes whatever has been taken, and shows every progress step, with
    // its drain and its check of the running flag, as byte-by-byte reads
    // would.
    Outcome ReceiveData()
    {
        host.SetProgressRange(count);
        host.SetProgressPosition(0);
        ShowStatus(ReceptionText::ReceivingData);
        if (count == 0)
            return Outcome::Complete;

        uint64_t sequence = 1;
        for (;;) {
            if (sequence % ProgressStep == 0 && !ShowStep(sequence))
                return Outcome::Stopped;
            const Outcome waited = WaitForBytes();
            if (waited != Outcome::Continue)
                return waited;
            const Outcome stored = Store(intake->Held(), sequence);
            if (stored != Outcome::Continue)
                return stored;
            if (sequence > count)
                return Outcome::Complete;
        }
    }

    // Writes the bytes numbered from `sequence` on in one go, so that every
    // byte taken from the line is in the file, then shows the progress steps
    // that fell among them, as a byte-by-byte reception would have shown each
    // before its byte; a step just after the last byte is left to the caller,
    // which shows it before waiting for more. A failed write first shows the
    // steps up to the byte that failed.
    Outcome Store(std::span<const unsigned char> bytes, uint64_t& sequence)
    {
        const size_t written = Write(bytes);
        // Used before the steps: their drains may take more into the intake.
        intake->Use(written);
        const uint64_t first = sequence;
        sequence += written;
        const uint64_t lastStep = written == bytes.size() ? sequence - 1 : sequence;
        for (uint64_t step = first - first % ProgressStep + ProgressStep; step <= lastStep;
             step += ProgressStep) {
            if (!ShowStep(step))
                return Outcome::Stopped;
        }
        return written == bytes.size() ? Outcome::Continue : Outcome::WriteFailed;
    }

    // False when the user has stopped the reception.
    bool ShowStep(uint64_t sequence)
    {
        host.SetProgressPosition(static_cast<uint32_t>(sequence));
        ShowStatus(ProgressText(sequence, count));
        return host.Running();
    }

    void End(Outcome outcome)
    {
        intake->Close();
        if (outcome == Outcome::Stopped && !KeepTakenData())
            outcome = Outcome::WriteFailed;
        if (outcome == Outcome::Complete && !file.Finish())
            outcome = Outcome::WriteFailed;
        switch (outcome) {
        case Outcome::Complete:
            host.ResetControls();
            host.SetStatusText(ReceptionText::Finished);
            break;
        case Outcome::Stopped:
            host.ResetControls();
            host.SetStatusText(ReceptionText::Finished);
            break;
        case Outcome::ReadFailed:
            host.ResetControls();
            host.SetStatusText(ReceptionText::ReadError);
            break;
        case Outcome::WriteFailed:
            file.Close();
            host.ShowFileError(file.ErrorMessage());
            host.ResetControls();
            break;
        case Outcome::Continue:
            break;
        }
    }

    // Data bytes already taken off the line when the user stops: they go to
    // the file too, as they would have had the Stop come a moment later.
    bool KeepTakenData()
    {
        const std::span<const unsigned char> data = intake->HeldData();
        return Write(data) == data.size();
    }

    // Returns how many of `bytes` reached the file, and tells the host of those.
    size_t Write(std::span<const unsigned char> bytes)
    {
        const size_t written = file.Write(bytes.data(), bytes.size());
        host.DataWritten(bytes.first(written));
        return written;
    }

    ReceptionHost& host;
    const ReceptionSettings& settings;
    const ReleaseFraming& framing;
    CSerialLink& link;
    DestinationFile file;
    std::optional<LineIntake> intake;
    bool hostTakes = false;
    uint32_t count;
};

} // namespace

void RunReception(ReceptionHost& host, const ReceptionSettings& settings)
{
    Reception(host, settings).Run();
}
