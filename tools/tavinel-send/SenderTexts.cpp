#include "SenderTexts.h"

#include "ToolTexts.h"
#include "ReceptionSettings.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

using ToolText::Quoted;

std::string Reason(int error)
{
    return std::strerror(error);
}

// The progress bar's width in characters, and its brackets and the space after.
constexpr size_t MinimumBar = 10;
constexpr size_t LargestBar = 30;
constexpr size_t BarFrame = 3;

std::string Rate(double bytesPerSecond)
{
    char text[32];
    if (bytesPerSecond < 1024)
        std::snprintf(text, sizeof text, "%.0f B/s", bytesPerSecond);
    else
        std::snprintf(text, sizeof text, "%.1f KiB/s", bytesPerSecond / 1024);
    return text;
}

// "4:05" or "1:02:03".
std::string Clock(uint64_t seconds)
{
    char text[32];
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
    return
        "Usage: tavinel-send --release 1.8|1.7|1.6 --port PORT [OPTIONS] FILE\n"
        "  or:  tavinel-send --release 1.8|1.7|1.6 --virtual COMn [OPTIONS] FILE\n"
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
        "  --speed BPS      115200, 57600, 38400, 19200, 9600 or 4800\n"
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
        "Exit status: 0 when everything was sent, 1 on a failure, 2 on a usage error.\n";
}

std::string EmptyPort()
{
    return "--port needs a device path or COM1..COM4";
}

std::string BadVirtualName(const std::string& value)
{
    return "--virtual takes COM1, COM2, COM3 or COM4, not " + Quoted(value);
}

std::string PortAndVirtual()
{
    return "give either --port or --virtual, not both";
}

std::string NeitherPortNorVirtual()
{
    return "give --port PORT, or --virtual COMn to send without hardware";
}

std::string MissingFile()
{
    return "no FILE to send";
}

std::string SeveralFiles()
{
    return "only one FILE can be sent at a time";
}

std::string FileUnreadable(const std::string& path, int error)
{
    return "cannot read " + Quoted(path) + ": " + Reason(error);
}

std::string NotARegularFile(const std::string& path)
{
    return Quoted(path) + " is not a regular file";
}

std::string FileReadFailed(const std::string& path, int error)
{
    return "reading " + Quoted(path) + " failed: "
        + (error != 0 ? Reason(error) : "the file got shorter");
}

std::string OverDialogLimit(const std::string& path, uint64_t size, const char* release)
{
    return Quoted(path) + " holds " + std::to_string(size)
        + " bytes, more than the " + std::to_string(ByteCountMaximum)
        + " that the receiver's byte-count dialog accepts for Tavinel "
        + release + "; --allow-large sends it anyway";
}

std::string OverCount32(const std::string& path, uint64_t size)
{
    return Quoted(path) + " holds " + std::to_string(size)
        + " bytes, more than a 32-bit byte count can hold (4294967295)";
}

std::string PortFailure(const std::string& port, int error)
{
    switch (error) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return "no such port: " + port;
    case EBUSY:
    case EWOULDBLOCK:
        return port + " is busy: another program (a receiver, a terminal program) has it open";
    case EACCES:
    case EPERM:
        return "permission to open " + port + " refused. Add yourself to the dialout group:"
               " sudo usermod -aG dialout $USER, then log in again";
    case ENOTTY:
        return port + " is not a serial port";
    default:
        return "cannot open " + port + ": " + Reason(error);
    }
}

std::string NewPseudoTerminal(const std::string& port)
{
    return port + " makes a new pseudo-terminal at each open, which no receiver has open:"
        " give the receiver's /dev/pts/N, or send with --virtual COMn";
}

std::string SendFailed(const std::string& port, int error)
{
    return "sending on " + port + " failed: " + Reason(error);
}

std::string ReceiverLeft(const std::string& port, uint64_t sent, uint64_t total)
{
    return "the receiver closed " + port + " after " + std::to_string(sent) + " of "
        + std::to_string(total) + " bytes";
}

std::string ReceiverLeftUnread(const std::string& com, uint64_t unread, uint64_t total)
{
    return "the receiver closed " + com + " leaving " + std::to_string(unread) + " of "
        + std::to_string(total) + " bytes unread: check its release and byte count";
}

std::string UnreadUnknown(const std::string& com, int error)
{
    return "the receiver closed " + com + ", but whether it took every byte cannot be told: "
        + Reason(error);
}

std::string Stopped(uint64_t sent, uint64_t total)
{
    return "stopped after " + std::to_string(sent) + " of " + std::to_string(total) + " bytes";
}

std::string StoppedWaiting()
{
    return "stopped while waiting for the receiver; nothing was sent";
}

std::string StoppedBeforeClose(const std::string& com)
{
    return "stopped before the receiver closed " + com + "; it may not have read every byte";
}

std::string NoVirtualLine(int error)
{
    return "cannot create a pseudo-terminal: " + Reason(error);
}

std::string EntryPointsElsewhere(const std::string& entry, const std::string& target)
{
    return "the port map entry " + entry + " points at " + target
        + "; --force points it at the pseudo-terminal for this run and puts it back afterwards";
}

std::string EntryNotALink(const std::string& entry)
{
    return "the port map entry " + entry + " is not a link; move it away first";
}

std::string EntryFailure(const std::string& entry, const std::string& reason)
{
    return "cannot make the port map entry " + entry + ": " + reason;
}

std::string Sending(const std::string& path, const char* release, uint64_t dataBytes,
                    const std::string& port, uint32_t speed)
{
    return "Sending " + Quoted(path) + " as Tavinel " + release + " (" + std::to_string(dataBytes)
        + " data bytes) on " + port + " at " + std::to_string(speed) + " bps.";
}

std::string CountToType(uint64_t dataBytes)
{
    return "Byte count to type in the receiver's byte-count dialog: " + std::to_string(dataBytes);
}

std::string Sent(uint64_t total)
{
    return "Done: " + std::to_string(total) + " bytes sent.";
}

std::string DataDigest(const std::string& hex)
{
    return "SHA-256 of the data: " + hex + " (compare with sha256sum of the received file)";
}

std::string LongTransfer(uint64_t seconds, uint32_t speed)
{
    const uint64_t minutes = (seconds + 59) / 60;
    return "At " + std::to_string(speed) + " bps this takes " + std::to_string(minutes / 60) + " h "
        + (minutes % 60 < 10 ? "0" : "") + std::to_string(minutes % 60) + " min.";
}

std::string EntryMade(const std::string& com, const std::string& slave, const std::string& entry)
{
    return com + " now points at the pseudo-terminal " + slave + " (port map entry " + entry + ").";
}

std::string Instructions(const std::string& com, const char* release)
{
    return std::string("Start the receiver on ") + com + " for a Tavinel " + release + " sender.";
}

std::string WaitingForReceiver(const std::string& com)
{
    return "Waiting for the receiver to open " + com + "... (Ctrl-C gives up)";
}

std::string ReceiverOpened(const std::string& com)
{
    return "The receiver opened " + com + ".";
}

std::string WaitingForClose(const std::string& com)
{
    return "Waiting for the receiver to close " + com + "...";
}

std::string EntryRemoved(const std::string& com)
{
    return "Removed " + com + " from the port map.";
}

std::string EntryTakenOver(const std::string& com, const std::string& target)
{
    return com + " pointed at " + target + ", left by a tavinel-send that is gone; taking it over.";
}

std::string EntryRestored(const std::string& com, const std::string& target)
{
    return com + " points at " + target + " again.";
}

std::string ProgressLine(uint64_t sent, uint64_t total, double elapsed, unsigned columns)
{
    const uint64_t percent = total == 0 ? 100 : sent * 100 / total;
    const std::string share = std::to_string(percent) + "%";
    const std::string counts = std::to_string(sent) + "/" + std::to_string(total) + " bytes";
    std::string pace;
    if (elapsed > 0 && sent > 0) {
        const double rate = static_cast<double>(sent) / elapsed;
        const auto left = static_cast<uint64_t>(static_cast<double>(total - sent) / rate + 0.5);
        pace = "  " + Rate(rate) + "  " + Clock(left) + " left";
    }
    // What is shown, most wanted first; the first that fits is taken. One
    // column stays free, so that no terminal wraps the line.
    const std::string texts[] = {share + "  " + counts + pace, share + pace, share};
    const size_t room = columns > 0 ? columns - 1 : 0;
    for (const std::string& text : texts) {
        if (text.size() + BarFrame + MinimumBar <= room) {
            const size_t width = std::min(LargestBar, room - text.size() - BarFrame);
            const size_t filled = total == 0 ? width : static_cast<size_t>(sent * width / total);
            return "[" + std::string(filled, '#') + std::string(width - filled, '.') + "] " + text;
        }
        if (text.size() <= room)
            return text;
    }
    return share.substr(0, room);
}

} // namespace SenderText
