#include "ReceiveOptions.h"
#include "ReceiveTexts.h"
#include "Receiver.h"
#include "StatusDisplay.h"
#include "StopSignals.h"
#include "ToolTexts.h"
#include "Translation.h"

#include <csignal>
#include <iostream>
#include <unistd.h>

int main(int argc, char** argv)
{
    Translation::Start();
    const ParsedReceiveArguments parsed = ParseReceiveArguments({argv + 1, argv + argc});
    switch (parsed.action) {
    case ParsedReceiveArguments::Action::ShowHelp:
        std::cout << ReceiveText::Usage();
        return ReceiveComplete;
    case ParsedReceiveArguments::Action::ShowVersion:
        std::cout << ToolText::Version(ReceiveText::Program);
        return ReceiveComplete;
    case ParsedReceiveArguments::Action::UsageError:
        std::cerr << ToolText::Refusal(ReceiveText::Program, parsed.error);
        return ReceiveUsage;
    case ParsedReceiveArguments::Action::Receive:
        break;
    }
    // A destination past the file size limit, or a pipe whose reader left,
    // must fail a write with a reason, not kill the program mid-file.
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
    StopSignals signals;
    StatusDisplay display(std::cerr, isatty(STDERR_FILENO) == 1);
    return RunReceiver(parsed.options, signals, std::cout, display);
}
