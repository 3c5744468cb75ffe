#include "SenderRun.h"

#include "SenderTexts.h"
#include "ToolTexts.h"

#include <ostream>

// A virtual line is a pseudo-terminal served through the port map: Linux's
// own. Only Windows says this, in English as every text there.
ExitStatus SenderRun::SendOnVirtualLine()
{
    err << ToolText::Refusal(SenderText::Program,
                             "--virtual is for Linux only: on Windows send on a serial port with --port COMn");
    return ExitStatus::Usage;
}
