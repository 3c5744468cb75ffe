/*
 * Runs one reception or a repeated series and turns how each ended into messages, a summary and an
 * exit status. Both modes reserve or open the destination first, then pass it through ReceiveFile,
 * which runs the reception under a fresh CommandLineHost and maps its result with EndingOf. Report
 * or EndUnreceived then words that result, and ExitCodeOf gives the status. An absent or busy port
 * leads to Pause, which ends early on a stop signal or the wait's deadline. The digest and
 * duration of the latest reception are shared through lastHost, so reporting has to follow the
 * reception it describes.
 */
#include "Receiver.h"

#include "CommandLineHost.h"
#include "DestinationFile.h"
#include "FailureClassification.h"
#include "FailureWords.h"
#include "FileNamePattern.h"
#include "JsonLine.h"
#include "PortName.h"
#include "ReceiveOptions.h"
#include "ReceiveTexts.h"
#include "ReceptionSettings.h"
#include "RunReception.h"
#include "StatusDisplay.h"
#include "StopSignals.h"
#include "SystemError.h"
#include "ToolTexts.h"

#include <ctime>
#include <filesystem>
#include <ostream>

namespace {

using Clock = CommandLineHost::Clock;

// How often an absent or busy port is tried again.
constexpr std::chrono::milliseconds PortRetryInterval{1000};

// Finer than ReceptionEnding where messages and exit codes differ: a stopped reception splits into
// a signal, a wait time-out and a stall, and a failed write or file check into a storage failure
// and a file changed by someone else.
enum class Ending { Complete, Stopped, WaitTimedOut, Stalled, LineLost, WriteFailed, FileChanged, PortFailed,
                    FileNotCreated };

// One file's outcome as the rest of the run sees it. It also stands for runs that ended before any
// reception, in which case `reception` is left at its defaults.
struct FileResult {
    Ending ending;
    ReceptionResult reception;
    // Read only for Ending::Stopped, where it names the signal in the message.
    int signal = 0;
    // Why the port or the file did not open, or why a write failed.
    std::string reason = {};
};

// Splits the host's stop reasons into endings. A reception stopped with no time-out recorded
// counts as Stopped, so None falls in with Signal.
Ending StopEnding(CommandLineHost::StopReason reason)
{
    switch (reason) {
    case CommandLineHost::StopReason::WaitTimeout: return Ending::WaitTimedOut;
    case CommandLineHost::StopReason::StallTimeout: return Ending::Stalled;
    case CommandLineHost::StopReason::None:
    case CommandLineHost::StopReason::Signal: break;
    }
    return Ending::Stopped;
}

// Another program acted on the file, as opposed to its storage failing.
bool FoundChanged(FailureKind kind)
{
    return kind == FailureKind::DestinationReplaced || kind == FailureKind::DestinationAltered;
}

// Relies on the reception to have set `failure` for a port not opened, a file not created, a
// failed write and a failed file check: those cases dereference it without a test. Only a failed
// read is allowed to come without one.
FileResult EndingOf(const ReceptionResult& reception, const CommandLineHost& host)
{
    // Complete is the starting value, so a case that forgot to set the ending would report
    // success.
    FileResult result{.ending = Ending::Complete, .reception = reception};
    switch (reception.ending) {
    case ReceptionEnding::Complete:
        break;
    case ReceptionEnding::Stopped:
        // The reception only knows that it was told to stop; the host knows why, so it must still
        // be alive here.
        result.ending = StopEnding(host.Stopped());
        result.signal = host.StopSignal();
        break;
    case ReceptionEnding::ReadFailed:
        result.ending = Ending::LineLost;
        // A line shared with another program has a reason worth showing. Any other read failure
        // leaves the reason empty, and ReasonOf then uses the general line-lost text.
        if (reception.failure && reception.failure->kind == FailureKind::LineShared)
            result.reason = ToolFailureReason(*reception.failure);
        break;
    case ReceptionEnding::PortNotOpened:
        result.ending = Ending::PortFailed;
        result.reason = ToolFailureReason(*reception.failure);
        break;
    case ReceptionEnding::FileNotCreated:
        result.ending = Ending::FileNotCreated;
        result.reason = ToolFailureReason(*reception.failure);
        break;
    case ReceptionEnding::WriteFailed:
    case ReceptionEnding::FileCheckFailed:
        // The kind of failure decides, not which step found it: a replaced file met during a write
        // and one met in the final check both become FileChanged, which has its own exit status.
        result.ending = FoundChanged(reception.failure->kind) ? Ending::FileChanged : Ending::WriteFailed;
        result.reason = ToolFileErrorMessage(*reception.failure);
        break;
    }
    return result;
}

// The ending's name in --json's summary.
const char* EndingName(Ending ending)
{
    switch (ending) {
    case Ending::Complete: return "complete";
    case Ending::Stopped: return "stopped";
    case Ending::WaitTimedOut: return "wait-timeout";
    case Ending::Stalled: return "stall-timeout";
    case Ending::LineLost: return "line-lost";
    case Ending::WriteFailed: return "write-failed";
    case Ending::FileChanged: return "file-changed";
    case Ending::PortFailed: return "port-failed";
    case Ending::FileNotCreated: return "file-not-created";
    }
    return "";
}

// The digest counts only for a complete file. Callers that have no digest to compare pass true,
// which leaves the ending alone to decide.
ExitStatus ExitCodeOf(Ending ending, bool digestMatches)
{
    switch (ending) {
    case Ending::Complete: return digestMatches ? ExitStatus::Success : ExitStatus::DigestMismatch;
    case Ending::Stopped: return ExitStatus::Stopped;
    case Ending::WaitTimedOut:
    case Ending::Stalled: return ExitStatus::TimedOut;
    case Ending::FileChanged: return ExitStatus::FileDamaged;
    case Ending::LineLost:
    case Ending::WriteFailed:
    case Ending::PortFailed:
    case Ending::FileNotCreated: return ExitStatus::Failure;
    }
    return ExitStatus::Failure;
}

// The state of one run, used for a single call of ReceiveOne or ReceiveMany. It keeps references
// to what the caller passed, so those must outlive it.
class ReceiverRun {
public:
    ReceiverRun(const ReceiveOptions& options, StopSignals& signals, std::ostream& out,
                StatusDisplay& display)
        : options(options), signals(signals), out(out), display(display)
    {
    }

    // FILE is made only where no file is, unless --overwrite, and taken away
    // again if no byte came; either way it is opened once, before the port,
    // and held to the end. With --wait-timeout an absent or busy port is
    // waited for as --repeat waits for it.
    ExitStatus ReceiveOne()
    {
        const std::string& path = options.settings.destinationPath;
        DestinationFile destination;
        std::optional<ReservedFile> reserved;
        if (!options.overwrite) {
            reserved = ReserveFile(path, destination);
            if (!reserved) {
                // Taken at once, before the texts are built, because later calls could replace the
                // system's last error.
                const int error = LastSystemError();
                return EndUnreceived(path, NotCreated(NameTaken(error) ? ReceiveText::FileExists(path)
                                                                       : ReceiveText::NoName(path, error)));
            }
        } else if (!destination.Open(path, DestinationOpening::ThroughLink)) {
            return EndUnreceived(
                path, NotCreated(ToolFailureReason(ClassifyCreationFailure(path, destination.Error()))));
        }
        // Fixed once, so all tries share one limit. With a time-out of 10 seconds and a port that
        // opens after 7, about 3 seconds remain for the sender to start.
        const std::optional<Clock::time_point> deadline = WaitDeadline();
        FileResult result = ReceiveFile(path, deadline, destination);
        // Without a wait time-out the first port failure is final. The destination stays open
        // across the tries, so the name remains held while the port is away.
        while (options.waitTimeout && result.ending == Ending::PortFailed
               && PortMayComeBack(result.reception.failure->kind)) {
            SayWaitingOnce(result.reason);
            if (const std::optional<FileResult> ended = Pause(deadline, result.reason)) {
                destination.Close();
                if (reserved)
                    GiveBackUnusedFile(*reserved);
                return EndUnreceived(path, *ended);
            }
            result = ReceiveFile(path, deadline, destination);
        }
        // Worked out once, because the summary's wording and the removal must agree. A file opened
        // with --overwrite was not reserved here and so is never removed, and a complete transfer
        // of no bytes keeps its empty file.
        const bool nothingKept = reserved && result.ending != Ending::Complete && !result.reception.anythingReceived;
        Report(path, result, !nothingKept);
        if (nothingKept) {
            destination.Close();
            GiveBackUnusedFile(*reserved);
        }
        // A failed check of the file outranks the ending, so even a complete reception with a
        // matching digest exits as FileDamaged.
        if (result.reception.fileCheck)
            return ExitStatus::FileDamaged;
        return ExitCodeOf(result.ending, DigestMatches(result));
    }

    ExitStatus ReceiveMany()
    {
        // Checked before any waiting, so that a bad folder is reported at once and not only when
        // the port has appeared.
        if (const std::string refusal = FolderRefusal(); !refusal.empty())
            return EndUnreceived(std::nullopt, NotCreated(refusal));
        uint64_t number = 1;
        // Each file's wait for its sender starts when the one before ended,
        // and goes on through every try of an absent or busy port.
        std::optional<Clock::time_point> deadline = WaitDeadline();
        for (;;) {
            // Comes before the name is reserved, so no empty file is made and removed each second
            // while the device is missing.
            if (const std::optional<FileResult> ended = WaitForPort(deadline))
                return EndUnreceived(std::nullopt, *ended);
            // Kept because reserving takes `number` by name and may move it on. A failed open puts
            // it back, so tries that received nothing do not use up numbers.
            const uint64_t tried = number;
            DestinationFile destination;
            const std::optional<ReservedFile> file = ReserveNextFile(options.repeatPattern, number,
                                                                     std::time(nullptr), destination);
            if (!file) {
                const std::string name = ExpandFileNamePattern(options.repeatPattern, number, std::time(nullptr));
                return EndUnreceived(name, NotCreated(ReceiveText::NoName(name, LastSystemError())));
            }
            const FileResult result = ReceiveFile(file->path, deadline, destination);
            // The device can be present and still refuse to open, for instance when busy, so this
            // case is needed even after WaitForPort. The unused file goes before the pause, and
            // the next try reserves one again.
            if (result.ending == Ending::PortFailed) {
                destination.Close();
                GiveBackUnusedFile(*file);
                number = tried;
                if (!PortMayComeBack(result.reception.failure->kind)) {
                    Report(file->path, result, false);
                    return ExitStatus::Failure;
                }
                SayWaitingOnce(result.reason);
                if (const std::optional<FileResult> ended = Pause(deadline, result.reason))
                    return EndUnreceived(std::nullopt, *ended);
                continue;
            }
            // The port did open, so its next absence is a new event and is announced again.
            waitingSaid = false;
            Report(file->path, result, false);
            // A name that got no byte is no file of the sender's.
            if (result.ending != Ending::Complete && !result.reception.anythingReceived) {
                destination.Close();
                GiveBackUnusedFile(*file);
            }
            // Digests cannot be asked for together with a pattern, hence the constant true.
            if (!GoesOn(result.ending))
                return ExitCodeOf(result.ending, true);
            deadline = WaitDeadline();
        }
    }

private:
    std::optional<Clock::time_point> WaitDeadline() const
    {
        if (!options.waitTimeout)
            return std::nullopt;
        return Clock::now() + *options.waitTimeout;
    }

    // Does one try on an already open destination. It may be called again with the same
    // destination after a port failure, and each call has a new host.
    FileResult ReceiveFile(const std::string& path, std::optional<Clock::time_point> deadline,
                           DestinationFile& destination)
    {
        // A copy, since the options are shared by the whole run while the path changes with each
        // file.
        ReceptionSettings settings = options.settings;
        settings.destinationPath = path;
        CommandLineHost host(options, deadline, signals, display);
        const ReceptionResult reception = RunReception(host, settings, destination);
        // The host ends with this call, so what the report needs from it is copied out first.
        lastHost = HostFacts{host.Seconds(), host.WrittenSha256()};
        return EndingOf(reception, host);
    }

    // Says how the file ended and what it holds.
    void Report(const std::string& path, const FileResult& result, bool keepEmpty)
    {
        if (result.ending == Ending::PortFailed)
            display.Line(ReceiveText::PortError());
        const std::string reason = ReasonOf(result);
        if (!reason.empty())
            Fail(reason);
        // DigestMatches is true for an incomplete file, so a broken transfer is reported by its
        // own reason without a mismatch on top.
        if (!DigestMatches(result))
            Fail(ReceiveText::DigestMismatch(options.expectedSha256, lastHost.digest));
        // JSON gets a line for each reported ending, including a port that failed. The text
        // summary is left out where no reception took place, as the error already says everything.
        if (options.json)
            out << JsonSummary(path, result, reason) << std::endl;
        else if (result.ending != Ending::FileNotCreated && result.ending != Ending::PortFailed)
            Summarise(path, result, keepEmpty);
        if (result.reception.fileCheck)
            Fail(ToolFileErrorMessage(*result.reception.fileCheck));
    }

    // Ends a run before a reception had a file (`path`, when one was named):
    // says why, and gives --json its line all the same.
    ExitStatus EndUnreceived(const std::optional<std::string>& path, const FileResult& result)
    {
        const std::string reason = ReasonOf(result);
        Fail(reason);
        if (options.json)
            out << JsonSummary(path, result, reason) << std::endl;
        return ExitCodeOf(result.ending, true);
    }

    static FileResult NotCreated(const std::string& reason)
    {
        return {.ending = Ending::FileNotCreated, .reception = {}, .signal = 0, .reason = reason};
    }

    // What went wrong, in the words of the ending's message; empty when
    // nothing did.
    std::string ReasonOf(const FileResult& result) const
    {
        switch (result.ending) {
        case Ending::Complete: return {};
        case Ending::Stopped: return ReceiveText::StoppedBy(result.signal);
        // The reason tells two time-outs apart: Pause fills it in while the port is refused, and
        // the host's own time-out leaves it empty because the port was open but no sender started.
        case Ending::WaitTimedOut:
            // A port still refused is why no sender could start.
            if (result.reason.empty())
                return ReceiveText::NoSender(options.waitTimeout->count());
            return ReceiveText::PortStillRefused(result.reason, options.waitTimeout->count());
        case Ending::Stalled: return ReceiveText::LineSilent(options.stallTimeout->count());
        case Ending::LineLost: return result.reason.empty() ? ReceiveText::LineLost() : result.reason;
        case Ending::WriteFailed:
        case Ending::FileChanged:
        case Ending::PortFailed:
        case Ending::FileNotCreated: return result.reason;
        }
        return {};
    }

    // True when no digest was asked for, when the file is incomplete, or when the two strings are
    // equal. The comparison is exact, so both must use small hex digits.
    bool DigestMatches(const FileResult& result) const
    {
        return options.expectedSha256.empty() || result.ending != Ending::Complete
            || lastHost.digest == options.expectedSha256;
    }

    std::string JsonSummary(const std::optional<std::string>& path, const FileResult& result,
                            const std::string& reason) const
    {
        const ReceptionResult& reception = result.reception;
        JsonLine line;
        line.TextOrNull("file", path)
            .Number("expected", reception.expectedCount ? std::optional<int64_t>(*reception.expectedCount)
                                                        : std::nullopt)
            .Number("written", reception.bytesWritten)
            .Text("ending", EndingName(result.ending))
            .TextOrNull("reason", reason.empty() ? std::nullopt : std::optional<std::string>(reason))
            .Text("sha256", lastHost.digest)
            .Decimal("seconds", lastHost.seconds);
        // Compared whatever the ending was. A transfer cut short therefore normally shows false
        // here, while its exit status comes from the lost line and not from the digest.
        if (!options.expectedSha256.empty())
            line.Flag("sha256_matches", lastHost.digest == options.expectedSha256);
        return line.Get();
    }

    void Summarise(const std::string& path, const FileResult& result, bool keepEmpty)
    {
        const ReceptionResult& reception = result.reception;
        const uint64_t bytes = reception.bytesWritten;
        // A complete transfer of zero bytes is not "nothing received": it goes on to the outcome
        // and digest lines like any other.
        if (!reception.anythingReceived && bytes == 0 && result.ending != Ending::Complete) {
            out << ReceiveText::NothingReceived(path, keepEmpty) << std::endl;
            return;
        }
        // Outcome takes a plain number, with -1 standing for a count that is not known.
        const int64_t expected = reception.expectedCount ? int64_t{*reception.expectedCount} : -1;
        const bool complete = result.ending == Ending::Complete;
        out << ReceiveText::Outcome(path, complete, bytes, expected, lastHost.seconds)
            << std::endl;
        out << ReceiveText::Digest(lastHost.digest) << std::endl;
    }

    // Endings after which a repeated run takes the next file: success and trouble on the line. A
    // wait time-out, a signal or a file failure ends the run. PortFailed never gets here, as
    // ReceiveMany deals with it earlier.
    static bool GoesOn(Ending ending)
    {
        return ending == Ending::Complete || ending == Ending::Stalled || ending == Ending::LineLost;
    }

    // Why files cannot be made in the pattern's folder; empty when they can.
    std::string FolderRefusal() const
    {
        const std::filesystem::path first =
            ExpandFileNamePattern(options.repeatPattern, 1, std::time(nullptr));
        // A pattern without a folder, such as a bare file name, means the current one; an empty
        // path could not be checked.
        const std::string folder = first.has_parent_path() ? first.parent_path().string() : ".";
        const int error = FolderRefusalError(folder);
        return error == 0 ? std::string() : ReceiveText::NoFolder(folder, error);
    }

    // Waits while the port's device is missing; how the run ended if the wait ended it.
    std::optional<FileResult> WaitForPort(std::optional<Clock::time_point> deadline)
    {
        // An empty result means "go on and open the port", not "the port works": it is also
        // returned for failures that waiting cannot cure. The route is looked up afresh each time
        // round, so a device plugged in meanwhile is found.
        for (;;) {
            const PortRoute route = RouteOf(options.settings.portName);
            if (route.error == 0 && route.present)
                return std::nullopt;
            // The route's look for the device failed last.
            const int error = route.error != 0 ? route.error : LastSystemError();
            const ReceptionFailure failure = ClassifyPortFailure({.route = route, .error = error});
            // What will not go away by itself fails at the open, with its reason.
            if (!PortMayComeBack(failure.kind))
                return std::nullopt;
            const std::string reason = ToolFailureReason(failure);
            SayWaitingOnce(reason);
            if (std::optional<FileResult> ended = Pause(deadline, reason))
                return ended;
        }
    }

    // The port is retried about once a second, so without the flag the same line would fill a
    // journal. Later reasons are not shown here, but Pause still receives the newest one for the
    // time-out message.
    void SayWaitingOnce(const std::string& reason)
    {
        if (waitingSaid)
            return;
        waitingSaid = true;
        display.Line(ReceiveText::WaitingForPort(reason));
    }

    // A second's pause before the port is tried again, while it cannot be
    // opened for `reason`; how the run ended if a stop signal or the wait's
    // time-out came first.
    std::optional<FileResult> Pause(std::optional<Clock::time_point> deadline, const std::string& reason)
    {
        auto pause = PortRetryInterval;
        if (deadline) {
            // Rounded up so the wait does not end just short of the deadline: 300.4 ms left
            // becomes 301 ms, and the test below then sees the deadline passed. A deadline already
            // gone gives a negative value, raised to 0.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now());
            pause = std::max(std::chrono::milliseconds(0), std::min(pause, left));
        }
        // Tested before the deadline, so a signal that arrives together with the time-out is
        // reported as a stop.
        if (const int signal = signals.WaitFor(static_cast<int>(pause.count())))
            return FileResult{.ending = Ending::Stopped, .reception = {}, .signal = signal};
        if (deadline && Clock::now() >= *deadline)
            return FileResult{.ending = Ending::WaitTimedOut, .reception = {}, .signal = 0, .reason = reason};
        return std::nullopt;
    }

    // Goes through Error, not Line, so that it is written even when the display is quiet.
    void Fail(const std::string& message)
    {
        display.Error(ToolText::Error(ReceiveText::Program, message));
    }

    struct HostFacts {
        double seconds = 0;
        std::string digest;
    };

    const ReceiveOptions& options;
    StopSignals& signals;
    std::ostream& out;
    StatusDisplay& display;
    // Overwritten by each ReceiveFile, so a file must be reported before the next reception
    // starts.
    HostFacts lastHost;
    bool waitingSaid = false;
};

} // namespace

ExitStatus RunReceiver(const ReceiveOptions& options, StopSignals& signals, std::ostream& out,
                StatusDisplay& display)
{
    ReceiverRun run(options, signals, out, display);
    // The pattern alone picks the mode. With one, destinationPath is empty and ReceiveMany
    // supplies a name for each file.
    return options.repeatPattern.empty() ? run.ReceiveOne() : run.ReceiveMany();
}
