/*
 * Builds the messages of a reception run as strings; nothing here prints or keeps state, so the
 * functions can be called in any order. A message is either a translated text as it stands or a
 * translated template whose %1, %2 and so on are filled from a list, the first entry for %1. The
 * three helpers at the top turn plain numbers into times, rates and countdowns for the end-of-file
 * summary and the progress line. Receiver.cpp picks the message that fits an ending and sends it
 * to the display or to its output stream.
 */
#include "ReceiveTexts.h"

#include "OptionValues.h"
#include "ProgressLine.h"
#include "ReceiveOptions.h"
#include "ReceptionSettings.h"
#include "StopSignals.h"
#include "SystemError.h"
#include "Translation.h"
#include "ToolTexts.h"

#include <cmath>
#include <cstdio>

namespace {

using ToolText::Quoted;
using Translation::Fill;
using Translation::Tr;

// One decimal is enough for a duration in a summary: 12.34 becomes "12.3 s". The number is
// formatted first and the unit comes from the translated template, so a language can place or
// space it differently.
std::string Seconds(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", seconds);
    return Fill(Tr("%1 s"), {text});
}

// The unit changes at exactly 1 MiB/s, and it is chosen before rounding. 1536 bytes a second give
// "1.5 KiB/s" and 1048576 give "1.0 MiB/s", while 1048575 is still below the limit and rounds to
// "1024.0 KiB/s".
std::string Rate(double bytesPerSecond)
{
    char text[32];
    const bool mebibytes = bytesPerSecond >= 1024.0 * 1024.0;
    std::snprintf(text, sizeof text, "%.1f", bytesPerSecond / (mebibytes ? 1024.0 * 1024.0 : 1024.0));
    return Fill(mebibytes ? Tr("%1 MiB/s") : Tr("%1 KiB/s"), {text});
}

std::string Clock(double seconds)
{
    // Rounding to whole seconds comes before the split into hours, minutes and seconds, so that no
    // field can show 60: 3599.6 becomes 3600 and prints as "1:00:00". Below an hour the hours are
    // left out, and 75.4 prints as "1:15".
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
    // The list at the end is matched by number and not by place: %2, the releases, appears first
    // in the text, and %1, the speeds, further down. Those two come from functions, but the count
    // limit, the default speed and the exit statuses are written out by hand, so a change to one
    // of them in the code has to be made here too. The braces in {n}, {date} and {time} are plain
    // text for the user to read.
    return Fill(Tr(
        "Usage: tavinel-receive --release %2 [OPTIONS] FILE\n"
        "  or:  tavinel-receive --release %2 [OPTIONS] --repeat PATTERN\n"
        "\n"
        "Receives a file from a Tavinel sender on a serial port, without a desktop,\n"
        "the way the Tavinel Receiver window does: same port map, same framing, same\n"
        "status texts. With --repeat it takes file after file until stopped.\n"
        "\n"
        "FILE must not exist, unless --overwrite is given; it is made when the\n"
        "reception starts and taken away again if no byte came.\n"
        "\n"
        "The reception's status texts go to standard error; on a terminal, a\n"
        "progress line too. After each file, its size, the time its data took and\n"
        "its SHA-256 go to standard output. Ctrl-C, SIGTERM and SIGHUP stop: the\n"
        "file keeps what arrived and the port is closed.\n"
        "\n"
        "Options:\n"
        "  --release R          the sender's release: 1.8 (it sends the byte count),\n"
        "                       1.7 or 1.6 (give --count)\n"
        "  --port PORT          COM1..COM4 through the receiver's port map, or a\n"
        "                       device path such as /dev/ttyUSB0 (default: COM2)\n"
        "  --count N            for 1.7 and 1.6: the bytes to expect, 0 to 1048576\n"
        "  --speed BPS          %1\n"
        "                       (default 115200); release 1.6 always runs at 38400\n"
        "  --interface I        FXI (RTS/CTS handshaking, the default) or \"SB 87\"\n"
        "  -f, --overwrite      replace an existing FILE, or the file a link FILE\n"
        "                       leads to\n"
        "  --wait-timeout S     give up when no sender has started after S seconds;\n"
        "                       until then a port that is absent or busy is waited\n"
        "                       for, tried again every second\n"
        "  --stall-timeout S    end a file whose line stayed silent for S seconds\n"
        "                       before its last byte; it keeps what arrived\n"
        "  --repeat PATTERN     receive file after file, each to a new name made from\n"
        "                       PATTERN: {n} is the file's number (required), {date}\n"
        "                       the day, {time} the time of day; an existing file is\n"
        "                       never overwritten. A port that is absent or busy is\n"
        "                       waited for, tried again every second\n"
        "  --expect-sha256 HEX  the SHA-256 the data must have, as the sender printed\n"
        "                       it; a file that differs ends the run with status 6\n"
        "  --json               a JSON line per file on standard output instead of\n"
        "                       the text: file, expected, written, ending, sha256,\n"
        "                       seconds\n"
        "  -q, --quiet          nothing on standard error but the errors: no status\n"
        "                       texts, no progress line\n"
        "  -h, --help           show this help\n"
        "  --version            show the version\n"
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
        "time-out ended the reception, 5 when another program deleted, replaced or\n"
        "changed a file while it was received, 6 when the data's SHA-256 is not the\n"
        "one --expect-sha256 gave.\n"),
        {SpeedList(), ReleaseChoices()});
}

std::string EmptyPort()
{
    return Tr("--port needs COM1..COM4 or a device path");
}

std::string CountNotANumber(const std::string& value)
{
    return Fill(Tr("--count takes a whole number, not %1"), {Quoted(value)});
}

std::string CountOutOfRange(const std::string& value, int32_t count)
{
    // The number is repeated only when it does not look like what was typed. With the value
    // "2000000" read as 2000000 the short message is enough; with "02000000" the message adds
    // "(read as 2000000)", so the user sees which number was judged.
    const std::string read = std::to_string(count);
    if (read == value)
        return Fill(Tr("--count takes a whole number from 0 to 1048576, not %1"), {Quoted(value)});
    return Fill(Tr("--count takes a whole number from 0 to 1048576, not %1 (read as %2)"), {Quoted(value), read});
}

std::string MissingCount(const char* release)
{
    return Fill(Tr("a Tavinel %1 sender does not send its byte count: give --count N, from 0 to 1048576"),
                {release});
}

std::string CountSent(const char* release)
{
    return Fill(Tr("a Tavinel %1 sender sends its own byte count: --count is for 1.7 and 1.6"), {release});
}

// The value goes in as it was typed and without quotes, unlike in the other refusals that show a
// value; the release's own speed is given beside it.
std::string FixedSpeed(const char* release, uint32_t speed, const std::string& value)
{
    return Fill(Tr("release %1 always runs at %2 bps, not %3"), {release, std::to_string(speed), value});
}

std::string BadSeconds(const std::string& option, const std::string& value)
{
    // The upper limit is filled in from MostTimeoutSeconds, 366 * 24 * 3600 = 31622400, so the
    // message follows if that constant changes. The words "a year" are part of the template and
    // would not.
    return Fill(Tr("%1 takes a whole number of seconds from 1 to %2 (a year), not %3"),
                {option, std::to_string(MostTimeoutSeconds), Quoted(value)});
}

std::string BadPattern(const std::string& pattern, const std::string& reason)
{
    return Fill(Tr("--repeat %1 cannot name files: %2"), {Quoted(pattern), reason});
}

std::string FileAndRepeat()
{
    return Tr("give either FILE or --repeat PATTERN, not both");
}

// The repeating run counts on this refusal: ReceiveMany passes "digest matches" to ExitCodeOf
// without comparing anything, so an expected digest could not change its exit status.
std::string DigestAndRepeat()
{
    return Tr("--expect-sha256 checks one FILE; --repeat takes files whose digests differ");
}

std::string OverwriteAndRepeat()
{
    return Tr("--overwrite is for one FILE; --repeat never overwrites, it takes the next free name");
}

std::string BadSha256(const std::string& value)
{
    return Fill(Tr("--expect-sha256 takes the 64 hex digits of a SHA-256, as sha256sum prints it, not %1"),
                {Quoted(value)});
}

// ReceiveOne chooses this text over NoName when the error says the name is taken, because then the
// user has a remedy, --overwrite, that would not help with other errors.
std::string FileExists(const std::string& path)
{
    return Fill(Tr("%1 exists; --overwrite (-f) replaces it, or give another name"), {Quoted(path)});
}

std::string DigestMismatch(const std::string& expected, const std::string& actual)
{
    // The arguments change places here: the message names the actual digest first, as %1, and the
    // expected one second, though the parameters come the other way round.
    return Fill(Tr("the data's SHA-256 is %1, not the %2 expected (--expect-sha256)"), {actual, expected});
}

std::string NeitherFileNorRepeat()
{
    return Tr("no FILE to receive into: give FILE, or --repeat PATTERN for file after file");
}

std::string SeveralFiles()
{
    return Tr("only one FILE can be received at a time; --repeat takes file after file");
}

std::string NoFolder(const std::string& folder, int error)
{
    return Fill(Tr("cannot create files in %1: %2"), {Quoted(folder), SystemErrorText(error)});
}

std::string WaitingForPort(const std::string& reason)
{
    // The reason opens the message and the template adds no punctuation after it, so it has to be
    // a finished sentence with its own full stop. PortStillRefused asks the same of its reason.
    return Fill(Tr("%1 Trying again every second."), {reason});
}

std::string StoppedBy(int signal)
{
    // The template supplies the "SIG" in front, so the name filled in has to come without it.
    return Fill(Tr("stopped by SIG%1"), {StopSignalName(signal)});
}

std::string NoSender(int64_t seconds)
{
    return Fill(Tr("no sender started within %1 s (--wait-timeout)"), {std::to_string(seconds)});
}

std::string PortStillRefused(const std::string& reason, int64_t seconds)
{
    return Fill(Tr("%1 Still so after %2 s (--wait-timeout)."), {reason, std::to_string(seconds)});
}

std::string LineSilent(int64_t seconds)
{
    return Fill(Tr("the line fell silent for %1 s (--stall-timeout)"), {std::to_string(seconds)});
}

std::string LineLost()
{
    return Tr("the port went away during the reception");
}

std::string NoName(const std::string& path, int error)
{
    return Fill(Tr("cannot create %1: %2"), {Quoted(path), SystemErrorText(error)});
}

// A negative `expected` means that no count is known; 0 is a real count. It matters just for an
// incomplete file: 500 bytes of 2048 in 1.2 seconds read "500 of 2048 bytes in 1.2 s,
// INCOMPLETE.", and with -1 the "of 2048" is dropped. A complete file shows its own size and
// `expected` is not looked at.
std::string Outcome(const std::string& path, bool complete, uint64_t bytes, int64_t expected,
                    double seconds)
{
    const std::string count = std::to_string(bytes);
    if (complete)
        return Fill(Tr("%1: %2 bytes in %3, complete."), {path, count, Seconds(seconds)});
    if (expected >= 0)
        return Fill(Tr("%1: %2 of %3 bytes in %4, INCOMPLETE."),
                    {path, count, std::to_string(expected), Seconds(seconds)});
    return Fill(Tr("%1: %2 bytes in %3, INCOMPLETE."), {path, count, Seconds(seconds)});
}

std::string Digest(const std::string& sha256)
{
    // In the sender's words, so that the two lines compare at a glance.
    return Fill(Tr("SHA-256 of the data: %1"), {sha256});
}

// `kept` tells whether the empty file stays on the disk. The caller decides that before the file
// is removed, so the text has to agree with what the caller does next.
std::string NothingReceived(const std::string& path, bool kept)
{
    return Fill(kept ? Tr("%1: nothing received, the file is empty.") : Tr("%1: nothing received; no file kept."),
                {path});
}

std::string ProgressLine(uint64_t bytes, uint32_t expected, double bytesPerSecond, unsigned columns)
{
    const std::string share = Percentage(bytes, expected);
    const std::string counts = Fill(Tr("%1/%2 bytes"), {std::to_string(bytes), std::to_string(expected)});
    std::string pace;
    // Without a positive rate there is nothing to divide by, so `pace` stays empty and both the
    // rate and the time left drop out of the line. At 1024 bytes a second with 61440 bytes to go,
    // `left` is 60 and shows as "1:00 left".
    if (bytesPerSecond > 0) {
        const double left = (static_cast<double>(expected) - static_cast<double>(bytes)) / bytesPerSecond;
        pace = "  " + Rate(bytesPerSecond) + "  " + Fill(Tr("%1 left"), {Clock(left)});
    }
    // The wordings are handed over from the longest to the shortest: the byte counts are given up
    // first, then the pace, and the percentage is in all three. Each one starts with the
    // percentage.
    return FitProgressLine(bytes, expected, {share + "  " + counts + pace, share + pace, share}, columns);
}

std::string OpeningPort()
{
    return Tr("Opening the port...");
}

std::string PortError()
{
    return Tr("Cannot open the port");
}

std::string Waiting(const ReleaseFraming& release)
{
    // A release that sends its byte count is waited for as a sender, because the count comes
    // before the data. For the others the first bytes to arrive are the data itself, and the text
    // says so.
    return Fill(release.countFollows ? Tr("Waiting for the sender... (Version %1)")
                                     : Tr("Waiting for the data... (Version %1)"),
                {release.number});
}

std::string ReceivingSize()
{
    return Tr("Receiving the file size...");
}

std::string ReceivingData()
{
    return Tr("Receiving the data...");
}

std::string Progress(uint64_t sequence, uint32_t count)
{
    return Fill(Tr("Reception: %1/%2 bytes received"), {std::to_string(sequence), std::to_string(count)});
}

std::string Ending(ReceptionEnding ending)
{
    // Stopped covers the time-outs as well as a signal, so the status says no more than "Finished"
    // and the separate error message gives the cause. The two file failures leave the switch and
    // return an empty string. There is no default, so a compiler that warns about unhandled
    // enumerators will point here when an ending is added.
    switch (ending) {
    case ReceptionEnding::Complete:
    case ReceptionEnding::Stopped: return Tr("Finished");
    case ReceptionEnding::ReadFailed: return Tr("Reception error");
    case ReceptionEnding::PortNotOpened: return PortError();
    case ReceptionEnding::FileNotCreated: return Tr("Cannot create the file");
    case ReceptionEnding::WriteFailed:
    case ReceptionEnding::FileCheckFailed: break;
    }
    return {};
}

} // namespace ReceiveText
