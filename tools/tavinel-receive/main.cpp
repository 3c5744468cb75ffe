/*
 * Parses the arguments, then hands RunTool the result together with a callback that sets up the
 * signals and the display and runs the receiver.
 */
#include "FailedWrites.h"
#include "ProgramStart.h"
#include "ReceiveOptions.h"
#include "ReceiveTexts.h"
#include "Receiver.h"
#include "StatusDisplay.h"
#include "StopSignals.h"
#include "Terminal.h"
#include "ToolMain.h"
#include "Translation.h"

#include <iostream>

int main(int argc, char** argv)
{
    Translation::Start();
    const ParsedReceiveArguments parsed = ParseReceiveArguments(StartProgram(argc, argv));
    return RunTool(ReceiveText::Program, ReceiveText::Usage(), parsed.action, parsed.error, [&] {
        KeepFailedWritesAsErrors();
        // Built ahead of the display and the run, so the stop signals are already blocked when
        // reception begins.
        StopSignals signals;
        StatusDisplay display(std::cerr, StandardError, parsed.options.quiet);
        return RunReceiver(parsed.options, signals, std::cout, display);
    });
}
