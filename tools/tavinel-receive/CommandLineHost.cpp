#include "CommandLineHost.h"

#include "LineIntake.h"
#include "ReceiveTexts.h"
#include "ReleaseFraming.h"
#include "StatusDisplay.h"
#include "StopSignals.h"

#include <utility>

namespace {

// How often a steady stream, which never waits, looks for a stop signal.
constexpr std::chrono::milliseconds SignalLookInterval{50};

} // namespace

CommandLineHost::CommandLineHost(const ReceiveOptions& options,
                                 std::optional<Clock::time_point> waitDeadline,
                                 StopSignals& signals, StatusDisplay& display)
    : options(options), waitDeadline(waitDeadline), signals(signals), display(display)
{
}

// The opening is told once it succeeded; a port that did not open is for
// the caller to tell, which says nothing while it waits for one.
void CommandLineHost::PortOpening()
{
    openingShown = false;
}

void CommandLineHost::SenderAwaited(const ReleaseFraming& release)
{
    ShowLine(ReceiveText::Waiting(release));
}

void CommandLineHost::CountAwaited()
{
    NoteInput(Clock::now());
    ShowLine(ReceiveText::ReceivingSize());
}

// The count a 1.8 sender sent shows in the progress line and the summary.
void CommandLineHost::CountReceived(uint32_t) {}

void CommandLineHost::DataAwaited(uint32_t)
{
    NoteInput(Clock::now());
    ShowLine(ReceiveText::ReceivingData());
}

// The bytes were noted as input when taken: the wait before the next look
// notes them.
void CommandLineHost::ProgressStep(uint64_t sequence, uint32_t count)
{
    ShowProgress(sequence, count);
}

// The caller tells why a port, a destination or a write failed.
void CommandLineHost::Ended(const ReceptionResult& result)
{
    if (result.ending == ReceptionEnding::PortNotOpened)
        return;
    const std::string text = ReceiveText::Ending(result.ending);
    if (!text.empty())
        ShowLine(text);
}

void CommandLineHost::ShowLine(const std::string& text)
{
    if (!openingShown) {
        display.Line(ReceiveText::OpeningPort());
        openingShown = true;
    }
    display.Line(text);
}

// On a terminal a live line; in a journal the step texts themselves, but
// only at each tenth of the count, so that a large file does not flood it.
void CommandLineHost::ShowProgress(uint64_t sequence, uint32_t count)
{
    if (display.Terminal()) {
        display.Progress([&](unsigned columns) {
            const double seconds = std::chrono::duration<double>(Clock::now() - *firstInput).count();
            const double rate = seconds > 0.5 ? sequence / seconds : -1;
            return ReceiveText::ProgressLine(sequence, count, rate, columns);
        });
        return;
    }
    // Quiet, a line would be made only to be thrown away.
    if (count == 0 || display.Quiet())
        return;
    const uint64_t tenth = sequence * 10 / count;
    if (tenth > tenthShown) {
        tenthShown = tenth;
        display.Line(ReceiveText::Progress(sequence, count));
    }
}

void CommandLineHost::DrainMessages()
{
    // The wait just looked for a stop signal.
    if (std::exchange(justWaited, false))
        return;
    // A clock read costs far less than a system call at every progress step.
    const Clock::time_point now = Clock::now();
    if (now < nextSignalLook)
        return;
    nextSignalLook = now + SignalLookInterval;
    NoteSignal(signals.Take());
}

// While the line trickles, the wait is for the next tick (or a stop signal,
// or the port's node opened) rather than for the port, so that a chunk
// every millisecond costs ten wake-ups a second.
void CommandLineHost::WaitForInputOrEvent()
{
    const Clock::time_point before = Clock::now();
    NoteLook(before);
    std::optional<Clock::time_point> deadline = Deadline();
    if (pace.Ticking())
        deadline = deadline ? std::min(*deadline, pace.NextLook()) : pace.NextLook();
    int timeout = -1;
    if (deadline) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - before);
        timeout = static_cast<int>(std::max<int64_t>(left.count(), 0));
    }
    const std::optional<LineHandle> line =
        pace.Ticking() ? std::nullopt : std::optional<LineHandle>(link.Arrival());
    // The node watch too: another reader is told of at once, even on a
    // silent line, and the watch need not be read at each look.
    const StopSignals::Wake wake = signals.WaitWithLine(line, timeout, link.OpensArrival());
    const Clock::time_point now = Clock::now();
    // The wait looked for a stop signal already.
    nextSignalLook = now + SignalLookInterval;
    justWaited = true;
    if (wake.opened)
        link.OpensWaited(*wake.opened);
    NoteSignal(wake.signal);
    if (wake.input)
        NoteInput(now);
    else if (wake.timedOut && Deadline() && now >= *Deadline() && stopReason == StopReason::None)
        stopReason = firstInput ? StopReason::StallTimeout : StopReason::WaitTimeout;
}

bool CommandLineHost::WatchLine(LineIntake& lineIntake)
{
    intake = &lineIntake;
    return false;
}

// What the reception took since the last wait tells the pace of the next.
void CommandLineHost::NoteLook(Clock::time_point now)
{
    if (!intake)
        return;
    // Ticks do not watch the port: bytes they found are input too.
    if (intake->Taken() > takenSeen)
        NoteInput(now);
    takenSeen = intake->Taken();
    pace.Looked(takenSeen, now);
}

std::optional<CommandLineHost::Clock::time_point> CommandLineHost::Deadline() const
{
    if (!firstInput)
        return waitDeadline;
    if (options.stallTimeout)
        return lastInput + *options.stallTimeout;
    return std::nullopt;
}

void CommandLineHost::NoteInput(Clock::time_point when)
{
    if (!firstInput)
        firstInput = when;
    lastInput = when;
}

void CommandLineHost::NoteSignal(int signal)
{
    if (signal != 0 && stopReason == StopReason::None) {
        stopReason = StopReason::Signal;
        stopSignal = signal;
    }
}

bool CommandLineHost::Running() const
{
    return stopReason == StopReason::None;
}

void CommandLineHost::ResetControls()
{
    ended = Clock::now();
    intake = nullptr;
    display.ClearProgress();
    link.Close();
}

CSerialLink& CommandLineHost::Link()
{
    return link;
}

void CommandLineHost::DataWritten(std::span<const unsigned char> bytes)
{
    written.Add(bytes.data(), bytes.size());
}


double CommandLineHost::Seconds() const
{
    if (!firstInput)
        return 0;
    return std::chrono::duration<double>(ended - *firstInput).count();
}
