#include "Sender.h"

#include "Pacer.h"
#include "PortMapEntry.h"
#include "PortName.h"
#include "ProgressBar.h"
#include "SendOptions.h"
#include "SendTransfer.h"
#include "SenderTexts.h"
#include "SendingLine.h"
#include "SourceFile.h"
#include "ToolTexts.h"

#include <algorithm>
#include <ostream>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

// /dev/ptmx: each open makes a pseudo-terminal of its own, whose other end
// no receiver can have open yet; the bytes would go nowhere.
bool MakesANewPseudoTerminal(const std::string& path)
{
    constexpr unsigned AliasDevicesMajor = 5;
    constexpr unsigned MultiplexerMinor = 2;
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISCHR(info.st_mode) && major(info.st_rdev) == AliasDevicesMajor
        && minor(info.st_rdev) == MultiplexerMinor;
}

class SenderRun {
public:
    SenderRun(const SendOptions& options, StopSignals& signals, std::ostream& out, std::ostream& err)
        : options(options), signals(signals), out(out), err(err)
    {
    }

    ExitStatus Run()
    {
        if (!OpenFile())
            return ExitStatus::Failure;
        AnnounceLongTransfer();
        return options.virtualCom.empty() ? SendOnPort() : SendOnVirtualLine();
    }

private:
    bool OpenFile()
    {
        if (!file.Open(options.file)) {
            Fail(file.Error() != 0 ? SenderText::FileUnreadable(options.file, file.Error())
                                   : SenderText::NotARegularFile(options.file));
            return false;
        }
        switch (CheckFileSize(options.release, file.Size(), options.allowLarge)) {
        case SizeVerdict::Fits:
            return true;
        case SizeVerdict::OverDialogLimit:
            Fail(SenderText::OverDialogLimit(options.file, file.Size(), FramingOf(options.release).number));
            return false;
        case SizeVerdict::OverCount32:
            Fail(SenderText::OverCount32(options.file, file.Size()));
            return false;
        }
        return false;
    }

    ExitStatus SendOnPort()
    {
        SendingLine line(signals);
        const bool opened =
            line.OpenPort(options.port, options.speed, std::string(InterfaceNameOf(options.lineInterface)));
        const std::string& resolved = line.Route().openedPath;
        const std::string label =
            resolved == options.port ? options.port : options.port + " (" + resolved + ")";
        if (!opened)
            return Fail(SenderText::PortFailure(label, line.PortFailure()));
        if (MakesANewPseudoTerminal(resolved))
            return Fail(SenderText::NewPseudoTerminal(label));
        AnnounceTransfer(label);
        const TransferResult result = Send(line);
        if (result.outcome != SendingLine::Outcome::Done || result.fileFailed)
            return ReportFailure(line, result, label);
        return ReportSuccess(result);
    }

    ExitStatus SendOnVirtualLine()
    {
        const std::string& com = options.virtualCom;
        SendingLine line(signals);
        if (!line.OpenVirtual())
            return Fail(SenderText::NoVirtualLine(line.Error()));
        PortMapEntry entry;
        switch (entry.Make(com, ServedLinePath(line.SlavePath()), options.force)) {
        case PortMapEntry::Result::Made:
            break;
        case PortMapEntry::Result::PointsElsewhere:
            return Fail(SenderText::EntryPointsElsewhere(entry.Path(), entry.Previous()));
        case PortMapEntry::Result::NotALink:
            return Fail(SenderText::EntryNotALink(entry.Path()));
        case PortMapEntry::Result::Failed:
            return Fail(SenderText::EntryFailure(entry.Path(), entry.Problem()));
        }
        if (!entry.TakenOver().empty())
            Say(SenderText::EntryTakenOver(com, entry.TakenOver()));
        Say(SenderText::EntryMade(com, line.SlavePath(), entry.Path()));
        Say(SenderText::Instructions(com, FramingOf(options.release).number));
        if (!FramingOf(options.release).countFollows)
            Say(SenderText::CountToType(file.Size()));

        return SendToReceiver(line, entry);
    }

    ExitStatus SendToReceiver(SendingLine& line, PortMapEntry& entry)
    {
        const std::string& com = options.virtualCom;
        Say(SenderText::WaitingForReceiver(com));
        if (line.WaitForReceiver() != SendingLine::Outcome::Done) {
            RemoveEntry(entry);
            return Fail(SenderText::StoppedWaiting());
        }
        Say(SenderText::ReceiverOpened(com));
        RemoveEntry(entry);
        AnnounceTransfer(com);
        const TransferResult result = Send(line);
        if (result.outcome == SendingLine::Outcome::Done && !result.fileFailed) {
            Say(SenderText::WaitingForClose(com));
            switch (line.WaitForReceiverToClose()) {
            case SendingLine::Outcome::Done:
                break;
            case SendingLine::Outcome::Failed:
                return Fail(SenderText::SendFailed(com, line.Error()));
            default:
                return Fail(SenderText::StoppedBeforeClose(com));
            }
        } else if (result.outcome != SendingLine::Outcome::ReceiverLeft || result.fileFailed) {
            return ReportFailure(line, result, com);
        }
        return CheckEveryByteTaken(line, result, com);
    }

    // A closed line is no proof of a full reception: a receiver that expects
    // fewer bytes closes the line with the rest still queued in it. Only a
    // line found empty afterwards is a success.
    ExitStatus CheckEveryByteTaken(SendingLine& line, const TransferResult& result, const std::string& com)
    {
        const int64_t unread = line.TakeUnread();
        if (unread < 0)
            return Fail(SenderText::UnreadUnknown(com, line.Error()));
        // Of what the line still holds, only what was sent into it can be
        // ours: a line that gives back more (its own echo) leaves no more of
        // the file untaken than was sent.
        const uint64_t left = std::min(static_cast<uint64_t>(unread), result.sent);
        const uint64_t untaken = result.total - result.sent + left;
        if (untaken != 0)
            return Fail(SenderText::ReceiverLeftUnread(com, untaken, result.total));
        return ReportSuccess(result);
    }

    void AnnounceLongTransfer()
    {
        const uint64_t seconds = TransferSeconds(TransferLength(options.release, file.Size()), options.speed);
        if (seconds > 3600)
            Say(SenderText::LongTransfer(seconds, options.speed));
    }

    // Once the receiver holds the line, the entry has served: taken away at
    // once, a receiver that opens COMn again for its next file (as
    // tavinel-receive --repeat does) cannot find this finished line.
    void RemoveEntry(PortMapEntry& entry)
    {
        entry.Remove();
        Say(entry.Previous().empty() ? SenderText::EntryRemoved(options.virtualCom)
                                     : SenderText::EntryRestored(options.virtualCom, entry.Previous()));
    }

    void AnnounceTransfer(const std::string& label)
    {
        Say(SenderText::Sending(options.file, FramingOf(options.release).number, file.Size(), label,
                                options.speed));
        if (!FramingOf(options.release).countFollows && options.virtualCom.empty())
            Say(SenderText::CountToType(file.Size()));
    }

    TransferResult Send(SendingLine& line)
    {
        Pacer pacer = Pacer::ForLineSpeed(options.speed);
        ProgressBar bar(TransferLength(options.release, file.Size()));
        const TransferResult result = SendTransfer(
            line, options.release, file, pacer, [&bar](uint64_t sent) { bar.Show(sent); });
        bar.Finish();
        return result;
    }

    ExitStatus ReportSuccess(const TransferResult& result)
    {
        Say(SenderText::Sent(result.total));
        Say(SenderText::DataDigest(result.dataDigest));
        return ExitStatus::Success;
    }

    ExitStatus ReportFailure(const SendingLine& line, const TransferResult& result, const std::string& label)
    {
        if (result.fileFailed)
            return Fail(SenderText::FileReadFailed(options.file, file.Error()));
        switch (result.outcome) {
        case SendingLine::Outcome::Done:
            break;
        case SendingLine::Outcome::Stopped:
            return Fail(SenderText::Stopped(result.sent, result.total));
        case SendingLine::Outcome::ReceiverLeft:
            return Fail(SenderText::ReceiverLeft(label, result.sent, result.total));
        case SendingLine::Outcome::Failed:
            return Fail(SenderText::SendFailed(label, line.Error()));
        }
        return ExitStatus::Failure;
    }

    void Say(const std::string& text)
    {
        out << text << std::endl;
    }

    ExitStatus Fail(const std::string& message)
    {
        err << ToolText::Error(SenderText::Program, message) << std::endl;
        return ExitStatus::Failure;
    }

    const SendOptions& options;
    StopSignals& signals;
    std::ostream& out;
    std::ostream& err;
    SourceFile file;
};

} // namespace

ExitStatus RunSender(const SendOptions& options, StopSignals& signals, std::ostream& out, std::ostream& err)
{
    return SenderRun(options, signals, out, err).Run();
}
