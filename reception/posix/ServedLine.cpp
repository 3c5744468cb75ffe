/*
 * Recognises a served line by the form of its /proc path, then reads that process's comm to tell
 * whether the serving program still runs under the number.
 */
#include "ServedLine.h"

#include <fstream>
#include <regex>

namespace {

const std::regex& ServedLineForm()
{
    static const std::regex form("/proc/([0-9]+)/root/dev/pts/[0-9]+");
    return form;
}

} // namespace

bool LeftByGoneSender(const std::string& target)
{
    std::smatch match;
    if (!std::regex_match(target, match, ServedLineForm()))
        return false;
    std::ifstream comm("/proc/" + match[1].str() + "/comm");
    std::string program;
    // A comm that cannot be read, as when the process has ended, counts as gone.
    return !std::getline(comm, program) || program != ServingProgramName;
}
