#include "SendOptions.h"
#include "Sender.h"
#include "SenderTexts.h"
#include "StopSignal.h"

#include <iostream>

int main(int argc, char** argv)
{
    const ParsedArguments parsed = ParseSendArguments({argv + 1, argv + argc});
    switch (parsed.action) {
    case ParsedArguments::Action::ShowHelp:
        std::cout << SenderText::Usage();
        return ExitSuccess;
    case ParsedArguments::Action::ShowVersion:
        std::cout << SenderText::Version();
        return ExitSuccess;
    case ParsedArguments::Action::UsageError:
        std::cerr << SenderText::Error(parsed.error) << '\n' << SenderText::TryHelp() << '\n';
        return ExitUsage;
    case ParsedArguments::Action::Send:
        break;
    }
    CatchStopSignals();
    return RunSender(parsed.options, std::cout, std::cerr);
}
