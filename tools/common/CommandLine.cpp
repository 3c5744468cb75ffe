/*
 * Runs getopt_long over a private copy of the words and sorts its codes: the common options set
 * flags, a tool's own go to the callback, and what remains becomes the operands.
 */
#include "CommandLine.h"

#include "ToolTexts.h"

#include <getopt.h>

CommandLineReading ReadCommandLine(const std::vector<std::string>& arguments, const option* longOptions,
                                   const std::function<std::string(int code, const std::string& value)>& readOption,
                                   const std::string& shortOptions)
{
    // getopt takes the first word for the program's name and skips it, so a placeholder stands
    // there.
    std::vector<std::string> words{"tool"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    CommandLineReading reading;
    optind = 0; // 0, not 1: makes glibc start a fresh scan
    opterr = 0;
    const int argc = static_cast<int>(words.size());
    // The leading colon makes getopt return ':' for a missing value instead of '?', which keeps
    // the two refusals apart.
    const std::string letters = ":h" + shortOptions;
    int code;
    while ((code = getopt_long(argc, argv.data(), letters.c_str(), longOptions, nullptr)) != -1) {
        if (code == ':')
            reading.error = ToolText::MissingValue(argv[optind - 1]);
        else if (code == '?')
            reading.error = ToolText::UnknownOption(argv[optind - 1]);
        else if (code == HelpOption)
            reading.helpAsked = true;
        else if (code == VersionOption)
            reading.versionAsked = true;
        else
            reading.error = readOption(code, optarg ? optarg : "");
        // A refusal leaves the operands empty, but flags set by earlier words stay set.
        if (!reading.error.empty())
            return reading;
    }
    reading.operands.assign(argv.begin() + optind, argv.begin() + argc);
    return reading;
}
