/*
 * Parses the command line once, then lets RunTool decide with the parse's action and error whether
 * the sending lambda runs; the stop signals exist only inside it.
 */
#include "ProgramStart.h"
#include "SendOptions.h"
#include "Sender.h"
#include "SenderTexts.h"
#include "StopSignals.h"
#include "ToolMain.h"
#include "Translation.h"

#include <iostream>

int main(int argc, char** argv)
{
    Translation::Start();
    const ParsedArguments parsed = ParseSendArguments(StartProgram(argc, argv));
    return RunTool(SenderText::Program, SenderText::Usage(), parsed.action, parsed.error, [&] {
        StopSignals signals;
        return RunSender(parsed.options, signals, std::cout, std::cerr);
    });
}
