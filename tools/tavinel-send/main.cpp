#include "SendOptions.h"
#include "Sender.h"
#include "SenderTexts.h"
#include "StopSignal.h"
#include "ToolTexts.h"
#include "Translation.h"

#include <iostream>

int main(int argc, char** argv)
{
    Translation::Start();
    const ParsedArguments parsed = ParseSendArguments({argv + 1, argv + argc});
    switch (parsed.action) {
    case ParsedArguments::Action::ShowHelp:
        std::cout << SenderText::Usage();
        return ExitSuccess;
    case ParsedArguments::Action::ShowVersion:
        std::cout << ToolText::Version(SenderText::Program);
        return ExitSuccess;
    case ParsedArguments::Action::UsageError:
        std::cerr << ToolText::Refusal(SenderText::Program, parsed.error);
        return ExitUsage;
    case ParsedArguments::Action::Send:
        break;
    }
    CatchStopSignals();
    return RunSender(parsed.options, std::cout, std::cerr);
}
