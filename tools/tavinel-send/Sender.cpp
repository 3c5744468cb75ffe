/*
 * Carries one run of the sender from opening the file to the exit status. The file comes first,
 * since its size decides whether it can be sent, how long that takes and what is announced. The
 * port path then opens the line, announces the transfer, sends and reports. Ordinary messages go
 * to `out` through Say, while Fail writes to `err` and returns the failure status, so callers can
 * return its result directly.
 */
#include "Sender.h"

#include "NewPseudoTerminal.h"
#include "Pacer.h"
#include "PortName.h"
#include "ProgressBar.h"
#include "SendOptions.h"
#include "SendTransfer.h"
#include "SenderRun.h"
#include "SenderTexts.h"
#include "SendingLine.h"
#include "SourceFile.h"
#include "ToolTexts.h"

#include <algorithm>
#include <ostream>

ExitStatus SenderRun::Run()
{
    if (!OpenFile())
        return ExitStatus::Failure;
    AnnounceLongTransfer();
    return options.virtualCom.empty() ? SendOnPort() : SendOnVirtualLine();
}

bool SenderRun::OpenFile()
{
    // An error of 0 means the system reported no failure, and the file is refused for not being a
    // regular one.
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

ExitStatus SenderRun::SendOnPort()
{
    SendingLine line(signals);
    const bool opened =
        line.OpenPort(options.port, options.speed, std::string(InterfaceNameOf(options.lineInterface)));
    // Read only after OpenPort, which works out the path; the label shows both names when they
    // differ, in the failure message too.
    const std::string& resolved = line.Route().openedPath;
    const std::string label =
        resolved == options.port ? options.port : options.port + " (" + resolved + ")";
    if (!opened)
        return Fail(SenderText::PortFailure(label, line.PortFailure()));
    // Asked before anything is announced or written, since bytes sent to such a device would reach
    // no receiver.
    if (MakesANewPseudoTerminal(resolved))
        return Fail(SenderText::NewPseudoTerminal(label));
    AnnounceTransfer(label);
    const TransferResult result = Send(line);
    if (result.outcome != SendingLine::Outcome::Done || result.fileFailed)
        return ReportFailure(line, result, label);
    return ReportSuccess(result);
}

void SenderRun::AnnounceLongTransfer()
{
    // The framing counts too, and seconds are rounded up: at 38400 bps, 13824000 bytes take
    // exactly 3600 seconds and pass silently, while one byte more gives 3601 and the message.
    const uint64_t seconds = TransferSeconds(TransferLength(options.release, file.Size()), options.speed);
    if (seconds > 3600)
        Say(SenderText::LongTransfer(seconds, options.speed));
}

void SenderRun::AnnounceTransfer(const std::string& label)
{
    Say(SenderText::Sending(options.file, FramingOf(options.release).number, file.Size(), label,
                            options.speed));
    // Without a count in the framing, the receiver's user has to type it, so it is told here; in
    // virtual mode this message is left out.
    if (!FramingOf(options.release).countFollows && options.virtualCom.empty())
        Say(SenderText::CountToType(file.Size()));
}

TransferResult SenderRun::Send(SendingLine& line)
{
    Pacer pacer = Pacer::ForLineSpeed(options.speed);
    // The total includes the framing because the `sent` values passed to Show do as well;
    // otherwise the bar would run past its end.
    ProgressBar bar(TransferLength(options.release, file.Size()));
    const TransferResult result = SendTransfer(
        line, options.release, file, pacer, [&bar](uint64_t sent) { bar.Show(sent); });
    // Ends the bar's line before the caller reports, so the message does not land on the same
    // line.
    bar.Finish();
    return result;
}

ExitStatus SenderRun::ReportSuccess(const TransferResult& result)
{
    Say(SenderText::Sent(result.total));
    Say(SenderText::DataDigest(result.dataDigest));
    return ExitStatus::Success;
}

ExitStatus SenderRun::ReportFailure(const SendingLine& line, const TransferResult& result, const std::string& label)
{
    // Checked before the outcome, which is still Done from the last successful write when a read
    // of the file fails.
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

void SenderRun::Say(const std::string& text)
{
    // Flushed with each message, so that a reader on a pipe sees the announcement before the
    // transfer rather than after it.
    out << text << std::endl;
}

ExitStatus SenderRun::Fail(const std::string& message)
{
    err << ToolText::Error(SenderText::Program, message) << std::endl;
    return ExitStatus::Failure;
}

ExitStatus RunSender(const SendOptions& options, StopSignals& signals, std::ostream& out, std::ostream& err)
{
    return SenderRun(options, signals, out, err).Run();
}
