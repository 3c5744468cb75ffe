#include "RunReception.h"

#include "DestinationFile.h"
#include "FailureClassification.h"
#include "LineIntake.h"
#include "ReceptionHost.h"
#include "ReceptionSettings.h"
#include "ReleaseFraming.h"
#include "SecondReaderWatch.h"
#include "SerialLink.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

// The life of a byte. The line's bytes are taken into a LineIntake, which
// never takes past the transfer's end, in one of two ways:
// - the host takes (the window): WatchLine hands it the intake, and its
//   event loop moves the line's bytes into it whenever it runs, boxes and
//   menus open or not, so the driver's queue never overflows;
// - the procedure takes (every other host): WaitForBytes reads the line
//   itself when it holds nothing.
// While the line floods, WaitForBytes reads it at once for either kind of
// host, as a wait would find bytes anyway; a quiet line is read once per
// wake, after the wait. The intake holds at most its bound; past it the
// driver's queue and the line's flow control hold the sender.
// Either way the procedure then uses the held bytes in order: framing bytes
// one at a time, data bytes in runs, each run written to the file at once
// and only then counted as used, so that a Stop keeps every byte taken.
// Every DrainMessages may run the window's handlers, Stop among them, and
// may take more bytes into the intake (re-entrancy): nothing is held across
// a drain but the intake's own span, which is read again after it.

namespace {

// The status line and the progress move only at multiples of this count.
constexpr uint64_t ProgressStep = 1024;

enum class Outcome { Continue, Complete, Stopped, ReadFailed, LineShared, WriteFailed, FileCheckFailed };

class Reception {
public:
    Reception(ReceptionHost& host, const ReceptionSettings& settings, DestinationFile& file)
        : host(host), settings(settings), framing(FramingOf(settings.variant)), link(host.Link()), file(file),
          count(static_cast<uint32_t>(settings.byteCount))
    {
    }

    ReceptionResult Run()
    {
        if (!framing.countFollows)
            result.expectedCount = count;
        host.PortOpening();
        host.DrainMessages();

        const std::string interfaceName{InterfaceNameOf(settings.lineInterface)};
        if (!link.Open(settings.portName, settings.lineSpeed, interfaceName)) {
            FailBeforeStart(ReceptionEnding::PortNotOpened, ClassifyPortFailure(link.OpenFailure()));
            return result;
        }
        const bool opened = file.IsOpen() || file.Open(settings.destinationPath, DestinationOpening::Replacing);
        if (!opened || !file.Empty()) {
            const int error = file.Error();
            file.Close();
            FailBeforeStart(ReceptionEnding::FileNotCreated,
                            ClassifyCreationFailure(settings.destinationPath, error));
            return result;
        }
        intake.emplace(link, framing, count);
        hostTakes = host.WatchLine(*intake);
        host.SenderAwaited(framing);
        host.DrainMessages();

        Outcome outcome = ReceiveFraming();
        if (outcome == Outcome::Continue)
            outcome = ReceiveData();
        End(outcome);
        return result;
    }

private:
    void FailBeforeStart(ReceptionEnding ending, const ReceptionFailure& failure)
    {
        result.ending = ending;
        result.failure = failure;
        host.Ended(result);
        host.ResetControls();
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
            if (SharedWithAnotherReader())
                return Outcome::LineShared;
        }
    }

    // Looked at while the reception waits and at its progress steps, so
    // never more than the watch allows, and never in a loop of its own.
    bool SharedWithAnotherReader()
    {
        return Seen(readerWatch.Look(link));
    }

    bool Seen(std::optional<std::vector<FileHolder>> readers)
    {
        if (readers)
            otherReaders = std::move(*readers);
        return readers.has_value();
    }

    Outcome ReceiveByte(unsigned char& byte)
    {
        const Outcome waited = WaitForBytes();
        if (waited != Outcome::Continue)
            return waited;
        byte = intake->Held().front();
        intake->Use(1);
        result.anythingReceived = true;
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
        host.CountAwaited();
        host.DrainMessages();
        CountField countBytes{};
        for (unsigned char& byte : countBytes) {
            const Outcome outcome = ReceiveByte(byte);
            if (outcome != Outcome::Continue)
                return outcome;
        }
        count = CountFrom(countBytes);
        result.expectedCount = count;
        host.CountReceived(count);
        host.DrainMessages();
        return Outcome::Continue;
    }

    // Writes whatever has been taken, and shows every progress step, with
    // its drain and its check of the running flag, as byte-by-byte reads
    // would.
    Outcome ReceiveData()
    {
        host.DataAwaited(count);
        host.DrainMessages();
        if (count == 0)
            return Outcome::Complete;

        uint64_t sequence = 1;
        for (;;) {
            if (sequence % ProgressStep == 0) {
                const Outcome shown = ShowStep(sequence);
                if (shown != Outcome::Continue)
                    return shown;
            }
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
        result.anythingReceived = true;
        const uint64_t first = sequence;
        sequence += written;
        const uint64_t lastStep = written == bytes.size() ? sequence - 1 : sequence;
        for (uint64_t step = first - first % ProgressStep + ProgressStep; step <= lastStep;
             step += ProgressStep) {
            const Outcome shown = ShowStep(step);
            if (shown != Outcome::Continue)
                return shown;
        }
        return written == bytes.size() ? Outcome::Continue : Outcome::WriteFailed;
    }

    // Stopped when the user has stopped the reception; LineShared when
    // another reader has come.
    Outcome ShowStep(uint64_t sequence)
    {
        host.ProgressStep(sequence, count);
        host.DrainMessages();
        if (!host.Running())
            return Outcome::Stopped;
        return SharedWithAnotherReader() ? Outcome::LineShared : Outcome::Continue;
    }

    void End(Outcome outcome)
    {
        intake->Close();
        if (outcome == Outcome::Stopped && !KeepTakenData())
            outcome = Outcome::WriteFailed;
        // Bytes past the count, or the wait that ends a stop or a lost line,
        // may hide what a reader that came and went took: whatever else
        // happened, the file may lack bytes.
        const bool lineUsed =
            outcome == Outcome::Complete || outcome == Outcome::Stopped || outcome == Outcome::ReadFailed;
        if (lineUsed && Seen(readerWatch.LookAtEnd(link)))
            outcome = Outcome::LineShared;
        if (outcome == Outcome::Complete && !file.Finish())
            outcome = Outcome::FileCheckFailed;
        // A partial file is worth keeping only if it is still there, whole.
        const bool partial =
            outcome == Outcome::Stopped || outcome == Outcome::ReadFailed || outcome == Outcome::LineShared;
        if (partial && !file.Finish())
            result.fileCheck = file.Failure();
        switch (outcome) {
        case Outcome::Complete:
            EndAfterReset(ReceptionEnding::Complete);
            break;
        case Outcome::Stopped:
            EndAfterReset(ReceptionEnding::Stopped);
            break;
        case Outcome::ReadFailed:
            EndAfterReset(ReceptionEnding::ReadFailed, LineFailure(FailureKind::LineLost));
            break;
        case Outcome::LineShared:
            EndAfterReset(ReceptionEnding::ReadFailed, LineFailure(FailureKind::LineShared));
            break;
        case Outcome::WriteFailed:
        case Outcome::FileCheckFailed:
            file.Close();
            result.ending = outcome == Outcome::WriteFailed ? ReceptionEnding::WriteFailed
                                                            : ReceptionEnding::FileCheckFailed;
            result.failure = file.Failure();
            host.Ended(result);
            host.ResetControls();
            break;
        case Outcome::Continue:
            break;
        }
    }

    void EndAfterReset(ReceptionEnding ending, std::optional<ReceptionFailure> failure = {})
    {
        result.ending = ending;
        result.failure = std::move(failure);
        host.ResetControls();
        host.Ended(result);
    }

    ReceptionFailure LineFailure(FailureKind kind) const
    {
        ReceptionFailure failure;
        failure.kind = kind;
        failure.route = link.Route();
        failure.holders = otherReaders;
        return failure;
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
        result.bytesWritten += written;
        host.DataWritten(bytes.first(written));
        return written;
    }

    ReceptionHost& host;
    const ReceptionSettings& settings;
    const ReleaseFraming& framing;
    CSerialLink& link;
    DestinationFile& file;
    std::optional<LineIntake> intake;
    bool hostTakes = false;
    SecondReaderWatch readerWatch;
    std::vector<FileHolder> otherReaders;
    uint32_t count;
    ReceptionResult result;
};

} // namespace

ReceptionResult RunReception(ReceptionHost& host, const ReceptionSettings& settings)
{
    DestinationFile destination;
    return RunReception(host, settings, destination);
}

ReceptionResult RunReception(ReceptionHost& host, const ReceptionSettings& settings,
                             DestinationFile& destination)
{
    return Reception(host, settings, destination).Run();
}
