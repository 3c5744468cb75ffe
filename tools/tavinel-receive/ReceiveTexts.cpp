#include "ReceiveTexts.h"

#include "OptionValues.h"
#include "ToolTexts.h"

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

using ToolText::Quoted;

std::string Reason(int error)
{
    return std::strerror(error);
}

std::string Seconds(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", seconds);
    return text;
}

std::string Rate(double bytesPerSecond)
{
    char text[32];
    if (bytesPerSecond >= 1024.0 * 1024.0)
        std::snprintf(text, sizeof text, "%.1f MiB/s", bytesPerSecond / (1024.0 * 1024.0));
    else
        std::snprintf(text, sizeof text, "%.1f KiB/s", bytesPerSecond / 1024.0);
    return text;
}

std::string Clock(double seconds)
{
    const long whole = std::lround(seconds);
    char text[32];
    if (whole >= 3600)
        std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", whole / 3600, whole / 60 % 60, whole % 60);
    else
        std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    return text;
}

} // namespace

namespace ReceiveText {

std::string Usage()
{
    return
        "Usage: tavinel-receive --release 1.8|1.7|1.6 [OPTIONS] FILE\n"
        "  or:  tavinel-receive --release 1.8|1.7|1.6 [OPTIONS] --repeat PATTERN\n"
        "\n"
        "Receives a file from a Tavinel sender on a serial port, without a desktop,\n"
        "the way the Tavinel Receiver window does: same port map, same framing, same\n"
        "status texts. With --repeat it takes file after file until stopped.\n"
        "\n"
        "  --release R          the sender's release: 1.8 (it sends the byte count),\n"
        "                       1.7 or 1.6 (give --count)\n"
        "  --port PORT          COM1..COM4 through the receiver's port map, or a\n"
        "                       device path such as /dev/ttyUSB0 (default: COM2)\n"
        "  --count N            for 1.7 and 1.6: the bytes to expect, 0 to 1048576\n"
        "  --speed BPS          " + SpeedList() + "\n"
        "                       (default 115200); release 1.6 always runs at 38400\n"
        "  --interface I        FXI (RTS/CTS handshaking, the default) or \"SB 87\"\n"
        "  --wait-timeout S     give up when no sender has started after S seconds\n"
        "  --stall-timeout S    end a file whose line stayed silent for S seconds\n"
        "                       before its last byte; it keeps what arrived\n"
        "  --repeat PATTERN     receive file after file, each to a new name made from\n"
        "                       PATTERN: {n} is the file's number (required), {date}\n"
        "                       the day, {time} the time of day; an existing file is\n"
        "                       never overwritten. A port that is absent or busy is\n"
        "                       waited for, tried again every second\n"
        "  -h, --help           show this help\n"
        "  --version            show the version\n"
        "\n"
        "The reception's status texts go to standard error; on a terminal, a\n"
        "progress line too. After each file, its size, the time its data took and\n"
        "its SHA-256 go to standard output. Ctrl-C, SIGTERM and SIGHUP stop: the\n"
        "file keeps what arrived and the port is closed.\n"
        "\n"
        "Examples:\n"
        "  A 1.8 sender on the port mapped to COM2:\n"
        "    tavinel-receive --release 1.8 photo.jpg\n"
        "  A 1.6 sender through an SB 87 interface on a USB adapter:\n"
        "    tavinel-receive --release 1.6 --count 20480 --port /dev/ttyUSB0 \\\n"
        "        --interface \"SB 87\" data.bin\n"
        "  Every file a 1.8 sender pushes, into the current folder:\n"
        "    tavinel-receive --release 1.8 --repeat 'recu-{date}-{n}.bin'\n"
        "\n"
        "Exit status: 0 when every file arrived whole, 1 on a failure, 2 on a usage\n"
        "error, 3 when stopped by a signal (the normal end of --repeat), 4 when a\n"
        "time-out ended the reception, 5 when a file that did not arrive whole was\n"
        "then deleted, replaced or changed by another program.\n";
}

std::string EmptyPort()
{
    return "--port needs COM1..COM4 or a device path";
}

std::string CountNotANumber(const std::string& value)
{
    return "--count takes a whole number, not " + Quoted(value);
}

std::string CountOutOfRange(const std::string& value, int32_t count)
{
    const std::string read = std::to_string(count);
    return "--count takes a whole number from 0 to 1048576, not " + Quoted(value)
        + (read == value ? std::string() : " (read as " + read + ")");
}

std::string MissingCount(const char* release)
{
    return std::string("a Tavinel ") + release
        + " sender does not send its byte count: give --count N, from 0 to 1048576";
}

std::string CountSent(const char* release)
{
    return std::string("a Tavinel ") + release + " sender sends its own byte count: --count is for 1.7 and 1.6";
}

std::string FixedSpeed(const char* release, uint32_t speed, const std::string& value)
{
    return std::string("release ") + release + " always runs at " + std::to_string(speed) + " bps, not " + value;
}

std::string BadSeconds(const std::string& option, const std::string& value)
{
    return option + " takes a whole number of seconds from 1 on, not " + Quoted(value);
}

std::string BadPattern(const std::string& pattern, const std::string& reason)
{
    return "--repeat " + Quoted(pattern) + " cannot name files: " + reason;
}

std::string FileAndRepeat()
{
    return "give either FILE or --repeat PATTERN, not both";
}

std::string NeitherFileNorRepeat()
{
    return "no FILE to receive into: give FILE, or --repeat PATTERN for file after file";
}

std::string SeveralFiles()
{
    return "only one FILE can be received at a time; --repeat takes file after file";
}

std::string NoFolder(const std::string& folder, int error)
{
    return "cannot create files in " + Quoted(folder) + ": " + Reason(error);
}

std::string WaitingForPort(const std::string& reason)
{
    return reason + " Trying again every second.";
}

std::string StoppedBy(int signal)
{
    return std::string("stopped by SIG") + sigabbrev_np(signal);
}

std::string NoSender(int64_t seconds)
{
    return "no sender started within " + std::to_string(seconds) + " s (--wait-timeout)";
}

std::string LineSilent(int64_t seconds)
{
    return "the line fell silent for " + std::to_string(seconds) + " s (--stall-timeout)";
}

std::string LineLost()
{
    return "the port went away during the reception";
}

std::string NoName(const std::string& path, int error)
{
    return "cannot create " + Quoted(path) + ": " + Reason(error);
}

std::string Outcome(const std::string& path, bool complete, uint64_t bytes, int64_t expected,
                    double seconds)
{
    std::string text = path + ": " + std::to_string(bytes);
    if (!complete && expected >= 0)
        text += " of " + std::to_string(expected);
    text += " bytes in " + Seconds(seconds);
    text += complete ? ", complete." : ", INCOMPLETE.";
    return text;
}

std::string Digest(const std::string& sha256)
{
    // In the sender's words, so that the two lines compare at a glance.
    return "SHA-256 of the data: " + sha256;
}

std::string NothingReceived(const std::string& path, bool kept)
{
    return path + ": nothing received" + (kept ? ", the file is empty." : "; no file kept.");
}

std::string ProgressLine(uint64_t bytes, int64_t expected, double bytesPerSecond)
{
    std::string line = std::to_string(bytes);
    if (expected >= 0)
        line += "/" + std::to_string(expected);
    line += " bytes";
    if (bytesPerSecond > 0) {
        line += "  " + Rate(bytesPerSecond);
        if (expected >= 0)
            line += "  " + Clock((static_cast<double>(expected) - bytes) / bytesPerSecond) + " left";
    }
    return line;
}

} // namespace ReceiveText
