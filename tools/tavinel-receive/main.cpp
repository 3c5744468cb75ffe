#include "ReceiveOptions.h"
#include "ReceiveTexts.h"
#include "Receiver.h"
#include "StatusDisplay.h"
#include "StopSignals.h"
#include "ToolMain.h"
#include "Translation.h"

#include <csignal>
#include <iostream>
#include <unistd.h>

int main(int argc, char** argv)
{
    Translation::Start();
    const ParsedReceiveArguments parsed = ParseReceiveArguments({argv + 1, argv + argc});
    return RunTool(ReceiveText::Program, ReceiveText::Usage(), parsed.action, parsed.error, [&] {
        // A destination past the file size limit, or a pipe whose reader
        // left, must fail a write with a reason, not kill the program mid-file.
        std::signal(SIGXFSZ, SIG_IGN);
        std::signal(SIGPIPE, SIG_IGN);
        StopSignals signals;
        StatusDisplay display(std::cerr, STDERR_FILENO, parsed.options.quiet);
        return RunReceiver(parsed.options, signals, std::cout, display);
    });
}
