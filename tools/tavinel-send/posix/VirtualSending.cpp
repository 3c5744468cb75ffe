#include "SenderRun.h"

#include "PortMapEntry.h"
#include "SendOptions.h"
#include "SenderTexts.h"

#include <algorithm>

ExitStatus SenderRun::SendOnVirtualLine()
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

ExitStatus SenderRun::SendToReceiver(SendingLine& line, PortMapEntry& entry)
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
ExitStatus SenderRun::CheckEveryByteTaken(SendingLine& line, const TransferResult& result, const std::string& com)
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

// Once the receiver holds the line, the entry has served: taken away at
// once, a receiver that opens COMn again for its next file (as
// tavinel-receive --repeat does) cannot find this finished line.
void SenderRun::RemoveEntry(PortMapEntry& entry)
{
    entry.Remove();
    Say(entry.Previous().empty() ? SenderText::EntryRemoved(options.virtualCom)
                                 : SenderText::EntryRestored(options.virtualCom, entry.Previous()));
}
