#pragma once

#include "SendTransfer.h"
#include "SendingLine.h"
#include "SourceFile.h"
#include "ToolMain.h"

#include <iosfwd>
#include <string>

class PortMapEntry;
struct SendOptions;
class StopSignals;

// One run of the sender simulator (RunSender). Sending on a virtual line is
// each system's own (VirtualSending.cpp in its folder): a pseudo-terminal
// behind the port map on Linux, refused on Windows.
class SenderRun {
public:
    SenderRun(const SendOptions& options, StopSignals& signals, std::ostream& out, std::ostream& err)
        : options(options), signals(signals), out(out), err(err)
    {
    }

    ExitStatus Run();

private:
    bool OpenFile();
    ExitStatus SendOnPort();
    void AnnounceLongTransfer();
    void AnnounceTransfer(const std::string& label);
    TransferResult Send(SendingLine& line);
    ExitStatus ReportSuccess(const TransferResult& result);
    ExitStatus ReportFailure(const SendingLine& line, const TransferResult& result, const std::string& label);
    void Say(const std::string& text);
    ExitStatus Fail(const std::string& message);

    // On a pseudo-terminal that the receiver finds as options.virtualCom.
    ExitStatus SendOnVirtualLine();
    ExitStatus SendToReceiver(SendingLine& line, PortMapEntry& entry);
    ExitStatus CheckEveryByteTaken(SendingLine& line, const TransferResult& result, const std::string& com);
    void RemoveEntry(PortMapEntry& entry);

    const SendOptions& options;
    StopSignals& signals;
    std::ostream& out;
    std::ostream& err;
    SourceFile file;
};
