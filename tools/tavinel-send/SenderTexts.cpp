/*
 * Words what a run of the sender tells its user: refused options, failures, progress and results.
 * Every function returns a string and leaves printing to the caller, and no state is kept between
 * calls. A sentence passes through Tr while it still holds its %1, %2 markers, and only then does
 * Fill put the values in, so the translation is looked up by fixed text. Values match markers by
 * their place in the list, not by where the marker stands in the sentence, so a reordered list
 * needs renumbered markers. The path of the file being sent is quoted; port and COM names stand as
 * given.
 */
#include "SenderTexts.h"

#include "OptionValues.h"
#include "ProgressLine.h"
#include "ToolTexts.h"
#include "ReceptionSettings.h"
#include "SystemError.h"
#include "Translation.h"

#include <cstdio>

namespace {

using ToolText::Quoted;
using Translation::Fill;
using Translation::Tr;

// Whole bytes below 1024, KiB with one decimal from there on: 500 gives "500 B/s", 11000 gives
// "10.7 KiB/s". The threshold is tested before rounding, so 1023.7 still reads "1024 B/s".
std::string Rate(double bytesPerSecond)
{
    char text[32];
    if (bytesPerSecond < 1024)
        std::snprintf(text, sizeof text, "%.0f", bytesPerSecond);
    else
        std::snprintf(text, sizeof text, "%.1f", bytesPerSecond / 1024);
    // This repeats the threshold used for the number; both must change together, or the unit no
    // longer fits the scale.
    return Fill(bytesPerSecond < 1024 ? Tr("%1 B/s") : Tr("%1 KiB/s"), {text});
}

// "4:05" or "1:02:03".
std::string Clock(uint64_t seconds)
{
    // Room enough for any uint64_t: the hours then take at most 16 digits, and ":MM:SS" with the
    // terminator adds 7.
    char text[32];
    // 3725 seconds give 3725 / 3600 = 1, 62 % 60 = 2 and 3725 % 60 = 5, so "1:02:05". The casts
    // are there because uint64_t is not unsigned long long on every platform, which %llu requires.
    if (seconds >= 3600)
        std::snprintf(text, sizeof text, "%llu:%02llu:%02llu", static_cast<unsigned long long>(seconds / 3600),
                      static_cast<unsigned long long>(seconds / 60 % 60),
                      static_cast<unsigned long long>(seconds % 60));
    else
        std::snprintf(text, sizeof text, "%llu:%02llu", static_cast<unsigned long long>(seconds / 60),
                      static_cast<unsigned long long>(seconds % 60));
    return text;
}

} // namespace

namespace SenderText {

std::string Usage()
{
    // SpeedList() fills %1 and ReleaseChoices() fills both %2. The 1048576 is plain text here,
    // while OverDialogLimit prints ByteCountMaximum, so a change of that limit has to be carried
    // into this text and its translations by hand.
    return Fill(Tr(
        "Usage: tavinel-send --release %2 --port PORT [OPTIONS] FILE\n"
        "  or:  tavinel-send --release %2 --virtual COMn [OPTIONS] FILE\n"
        "\n"
        "Sends FILE framed the way a Tavinel sender of that release frames it, to\n"
        "check a cable and a setup between two machines, or to watch the receiver\n"
        "work without hardware.\n"
        "\n"
        "Options:\n"
        "  --release R      the sender's release: 1.8 (a leading byte, the 4-byte\n"
        "                   count, the data), 1.7 (a leading byte, the data) or\n"
        "                   1.6 (two leading bytes, the data)\n"
        "  --port PORT      the serial port: a device path such as /dev/ttyUSB0, or\n"
        "                   COM1..COM4 resolved through the receiver's port map\n"
        "  --virtual COMn   no hardware: point the receiver's COMn at a new\n"
        "                   pseudo-terminal, wait for the receiver, send, clean up\n"
        "  --speed BPS      %1\n"
        "                   (default: 38400 for 1.6, 115200 otherwise)\n"
        "  --interface I    FXI (RTS/CTS handshaking, the default) or \"SB 87\" (none)\n"
        "  --allow-large    send a 1.7 or 1.6 file over 1048576 bytes, the most the\n"
        "                   receiver's byte-count dialog accepts\n"
        "  --force          with --virtual: replace a port map entry that points\n"
        "                   elsewhere; it is put back afterwards\n"
        "  -h, --help       show this help\n"
        "  --version        show the version\n"
        "\n"
        "Examples:\n"
        "  Through a cable, the receiver already waiting on the other machine:\n"
        "    tavinel-send --release 1.8 --port /dev/ttyUSB0 photo.jpg\n"
        "  Release 1.6 through an SB 87 interface on the port mapped to COM1:\n"
        "    tavinel-send --release 1.6 --port COM1 --interface \"SB 87\" data.bin\n"
        "  Without hardware, to a receiver on this machine listening on COM2:\n"
        "    tavinel-send --release 1.7 --virtual COM2 notes.txt\n"
        "\n"
        "Exit status: 0 when everything was sent, 1 on a failure, 2 on a usage error.\n"),
        {SpeedList(), ReleaseChoices()});
}

std::string EmptyPort()
{
    return Tr("--port needs a device path or COM1..COM4");
}

std::string BadVirtualName(const std::string& value)
{
    return Fill(Tr("--virtual takes %1, not %2"), {ComNameList(), Quoted(value)});
}

std::string PortAndVirtual()
{
    return Tr("give either --port or --virtual, not both");
}

std::string NeitherPortNorVirtual()
{
    return Tr("give --port PORT, or --virtual COMn to send without hardware");
}

std::string MissingFile()
{
    return Tr("no FILE to send");
}

std::string SeveralFiles()
{
    return Tr("only one FILE can be sent at a time");
}

std::string FileUnreadable(const std::string& path, int error)
{
    return Fill(Tr("cannot read %1: %2"), {Quoted(path), SystemErrorText(error)});
}

std::string NotARegularFile(const std::string& path)
{
    return Fill(Tr("%1 is not a regular file"), {Quoted(path)});
}

std::string FileReadFailed(const std::string& path, int error)
{
    // Error 0 means that no system call failed: SourceFile::Read sets it when the file ends before
    // the requested bytes are in.
    return Fill(Tr("reading %1 failed: %2"),
                {Quoted(path), error != 0 ? SystemErrorText(error) : Tr("the file got shorter")});
}

// Answers SizeVerdict::OverDialogLimit and prints the same constant that CheckFileSize compares
// with. CheckFileSize tests the 32-bit limit first, so --allow-large is not offered for a file
// that it could not help.
std::string OverDialogLimit(const std::string& path, uint64_t size, const char* release)
{
    return Fill(Tr("%1 holds %2 bytes, more than the %3 that the receiver's byte-count dialog accepts "
                   "for Tavinel %4; --allow-large sends it anyway"),
                {Quoted(path), std::to_string(size), std::to_string(ByteCountMaximum), release});
}

std::string OverCount32(const std::string& path, uint64_t size)
{
    // The number in the text is Count32Limit written out. No option is suggested, since
    // --allow-large does not lift this limit.
    return Fill(Tr("%1 holds %2 bytes, more than a 32-bit byte count can hold (4294967295)"),
                {Quoted(path), std::to_string(size)});
}

std::string PortFailure(const std::string& port, const ReceptionFailure& failure)
{
    // There is no default label, so a compiler that warns about unhandled enumerators points here
    // when a FailureKind is added. Kinds with advice of their own return at once; the others break
    // out to the general message at the end.
    switch (failure.kind) {
    case FailureKind::PortAbsent:
    case FailureKind::PortVanished:
        return Fill(Tr("no such port: %1"), {port});
    case FailureKind::PortBusy:
        return Fill(Tr("%1 is busy: another program (a receiver, a terminal program) has it open"), {port});
    case FailureKind::PortAccessRefused:
        // $USER belongs to the command the user is to type: it is no marker and must reach the
        // terminal unexpanded.
        return Fill(Tr("permission to open %1 refused. Add yourself to the dialout group:"
                       " sudo usermod -aG dialout $USER, then log in again"),
                    {port});
    case FailureKind::PortNotSerial:
        return Fill(Tr("%1 is not a serial port"), {port});
    case FailureKind::PortMapUnreadable:
    case FailureKind::PortOfEndedSender:
        // What went wrong lies in the port map and not in the port itself, so the text is built
        // from failure.route and the port argument goes unused.
        return ToolText::RouteFailure(failure.route);
    // The sender opens a port and nothing else: the system's reason says enough.
    case FailureKind::PortWithoutUart:
    case FailureKind::PortSettingsRefused:
    case FailureKind::PortUnexpected:
    case FailureKind::LineShared:
    case FailureKind::LineLost:
    case FailureKind::NoDestination:
    case FailureKind::FolderMissing:
    case FailureKind::PathThroughFile:
    case FailureKind::DestinationIsFolder:
    case FailureKind::WriteRefused:
    case FailureKind::ReadOnlyFileSystem:
    case FailureKind::DestinationBusy:
    case FailureKind::PipeWithoutReader:
    case FailureKind::DiskFull:
    case FailureKind::NameTooLong:
    case FailureKind::FileTooLarge:
    case FailureKind::NoReader:
    case FailureKind::DeviceError:
    case FailureKind::DestinationReplaced:
    case FailureKind::DestinationAltered:
    case FailureKind::DestinationUnexpected: break;
    }
    // Kinds that broke out of the switch arrive here, and failure.error supplies the reason.
    return Fill(Tr("cannot open %1: %2"), {port, SystemErrorText(failure.error)});
}

std::string NewPseudoTerminal(const std::string& port)
{
    return Fill(Tr("%1 makes a new pseudo-terminal at each open, which no receiver has open:"
                   " give the receiver's /dev/pts/N, or send with --virtual COMn"),
                {port});
}

std::string SendFailed(const std::string& port, int error)
{
    return Fill(Tr("sending on %1 failed: %2"), {port, SystemErrorText(error)});
}

std::string ReceiverLeft(const std::string& port, uint64_t sent, uint64_t total)
{
    return Fill(Tr("the receiver closed %1 after %2 of %3 bytes"),
                {port, std::to_string(sent), std::to_string(total)});
}

std::string ReceiverLeftUnread(const std::string& com, uint64_t unread, uint64_t total)
{
    return Fill(Tr("the receiver closed %1 leaving %2 of %3 bytes unread: check its release and byte count"),
                {com, std::to_string(unread), std::to_string(total)});
}

std::string UnreadUnknown(const std::string& com, int error)
{
    // Fits a -1 from SendingLine::TakeUnread: there is no count to print, only the system's reason
    // for not having one.
    return Fill(Tr("the receiver closed %1, but whether it took every byte cannot be told: %2"),
                {com, SystemErrorText(error)});
}

std::string Stopped(uint64_t sent, uint64_t total)
{
    return Fill(Tr("stopped after %1 of %2 bytes"), {std::to_string(sent), std::to_string(total)});
}

std::string StoppedWaiting()
{
    return Tr("stopped while waiting for the receiver; nothing was sent");
}

std::string StoppedBeforeClose(const std::string& com)
{
    // Differs from Stopped in what is uncertain: the bytes may all have been written, yet those
    // still waiting in the pseudo-terminal are lost once the master closes.
    return Fill(Tr("stopped before the receiver closed %1; it may not have read every byte"), {com});
}

std::string NoVirtualLine(int error)
{
    return Fill(Tr("cannot create a pseudo-terminal: %1"), {SystemErrorText(error)});
}

std::string EntryPointsElsewhere(const std::string& entry, const std::string& target)
{
    return Fill(Tr("the port map entry %1 points at %2; --force points it at the pseudo-terminal for this run "
                   "and puts it back afterwards"),
                {entry, target});
}

std::string EntryNotALink(const std::string& entry)
{
    return Fill(Tr("the port map entry %1 is not a link; move it away first"), {entry});
}

std::string EntryFailure(const std::string& entry, const std::string& reason)
{
    // The reason arrives already worded, unlike the errno values that other failures pass through
    // SystemErrorText.
    return Fill(Tr("cannot make the port map entry %1: %2"), {entry, reason});
}

std::string Sending(const std::string& path, const char* release, uint64_t dataBytes,
                    const std::string& port, uint32_t speed)
{
    return Fill(Tr("Sending %1 as Tavinel %2 (%3 data bytes) on %4 at %5 bps."),
                {Quoted(path), release, std::to_string(dataBytes), port, std::to_string(speed)});
}

std::string CountToType(uint64_t dataBytes)
{
    // This takes the data bytes alone, without the framing. The digits carry no grouping, so they
    // can be typed as they stand.
    return Fill(Tr("Byte count to type in the receiver's byte-count dialog: %1"), {std::to_string(dataBytes)});
}

std::string Sent(uint64_t total)
{
    return Fill(Tr("Done: %1 bytes sent."), {std::to_string(total)});
}

std::string DataDigest(const std::string& hex)
{
    // The comparison holds only if the digest covers the file's data without the leading bytes or
    // the count.
    return Fill(Tr("SHA-256 of the data: %1 (compare with sha256sum of the received file)"), {hex});
}

std::string LongTransfer(uint64_t seconds, uint32_t speed)
{
    // Rounds up to whole minutes, so a started minute counts: 3661 seconds give 3720 / 60 = 62,
    // shown as "1 h 02 min".
    const uint64_t minutes = (seconds + 59) / 60;
    return Fill(Tr("At %1 bps this takes %2 h %3 min."),
                {std::to_string(speed), std::to_string(minutes / 60),
                 (minutes % 60 < 10 ? "0" : "") + std::to_string(minutes % 60)});
}

std::string EntryMade(const std::string& com, const std::string& slave, const std::string& entry)
{
    return Fill(Tr("%1 now points at the pseudo-terminal %2 (port map entry %3)."), {com, slave, entry});
}

std::string Instructions(const std::string& com, const char* release)
{
    return Fill(Tr("Start the receiver on %1 for a Tavinel %2 sender."), {com, release});
}

std::string WaitingForReceiver(const std::string& com)
{
    return Fill(Tr("Waiting for the receiver to open %1... (Ctrl-C gives up)"), {com});
}

std::string ReceiverOpened(const std::string& com)
{
    return Fill(Tr("The receiver opened %1."), {com});
}

std::string WaitingForClose(const std::string& com)
{
    return Fill(Tr("Waiting for the receiver to close %1..."), {com});
}

std::string EntryRemoved(const std::string& com)
{
    return Fill(Tr("Removed %1 from the port map."), {com});
}

std::string EntryTakenOver(const std::string& com, const std::string& target)
{
    return Fill(Tr("%1 pointed at %2, left by a tavinel-send that is gone; taking it over."), {com, target});
}

std::string EntryRestored(const std::string& com, const std::string& target)
{
    return Fill(Tr("%1 points at %2 again."), {com, target});
}

std::string ProgressLine(uint64_t sent, uint64_t total, double elapsed, unsigned columns)
{
    // The percentage is worked out first because every candidate line below starts with it.
    const std::string share = Percentage(sent, total);
    const std::string counts = Fill(Tr("%1/%2 bytes"), {std::to_string(sent), std::to_string(total)});
    std::string pace;
    // Before the first byte or the first measurable moment there is no rate. A rate of 0 would
    // make the time left infinite, which cannot be converted to an integer.
    if (elapsed > 0 && sent > 0) {
        const double rate = static_cast<double>(sent) / elapsed;
        // Adding 0.5 before the cut rounds to the nearest second: 20000 of 53000 bytes after 4 s
        // make 5000 B/s, 33000 / 5000 = 6.6, so 7 and "0:07". The subtraction is unsigned, so sent
        // must not exceed total or it wraps to a huge value.
        const auto left = static_cast<uint64_t>(static_cast<double>(total - sent) / rate + 0.5);
        // The leading spaces belong to pace, so the candidates below join cleanly while it is
        // still empty.
        pace = "  " + Rate(rate) + "  " + Fill(Tr("%1 left"), {Clock(left)});
    }
    // Candidates run from fullest to shortest, and that order decides what is given up first on a
    // narrow terminal.
    return FitProgressLine(sent, total, {share + "  " + counts + pace, share + pace, share}, columns);
}

} // namespace SenderText
